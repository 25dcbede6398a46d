#pragma once
// System-wide hotkeys: X11 passive key grabs on the root window, one for each
// combination of the lock modifiers (Caps Lock, Num Lock), so a key works
// whatever lock is on. A key another program holds fails to register.
#include <cstdint>
#include <functional>
#include <map>

#include <gdk/gdk.h>

namespace platform {

// What became of a key asked for.
enum class HotKeyGrab {
  kGrabbed,
  kNoDisplay,      // no X display
  kIdInUse,        // the id holds a key already
  kNoKeyHere,      // the virtual-key code has no key on this keyboard
  kHeldElsewhere,  // another program holds the key (the grab answered BadAccess)
};

class GlobalHotKeys {
 public:
  using Handler = std::function<void(int id)>;

  explicit GlobalHotKeys(Handler handler);
  ~GlobalHotKeys();
  GlobalHotKeys(const GlobalHotKeys&) = delete;
  GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

  // Grabs the key for `id` (modifiers as MOD_ALT/MOD_CONTROL/MOD_SHIFT, a
  // Windows virtual-key code); anything but kGrabbed says why not.
  // Registering an id that is in use fails.
  HotKeyGrab Register(int id, std::uint32_t modifiers, std::uint32_t vk);
  bool Unregister(int id);

 private:
  struct Grab {
    int keycode;
    unsigned mask;
  };
  static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent* event, gpointer self);
  bool GrabAll(const Grab& g);
  void UngrabAll(const Grab& g);

  Handler handler_;
  std::map<int, Grab> grabs_;
};

}  // namespace platform
