#pragma once
// The launcher's keys: texts such as "Ctrl+Shift+A" parsed with the hotkey
// table. A global key is grabbed from the X server and reaches the window as
// platform::WM_HOTKEY with its id, whichever program is active; a window key
// is only matched against the key presses of the launcher's own windows and
// stays with the other programs. Every registration says what became of it,
// so the caller can log each key that does not work.
#include <string>
#include <string_view>
#include <vector>

#include "hotkey/CHotKeyTable.h"
#include "platform/GlobalHotKeys.h"

namespace platform {
class Window;
}

namespace gamewnd {

enum class HotKeyResult {
  kRegistered,
  kEmptyText,      // no text: nothing is grabbed (not the bare 0 key)
  kNamesNoKey,     // the text names no key of the table
  kNoDisplay,      // no X display
  kIdInUse,        // the id holds a key already
  kNoKeyHere,      // the keyboard has no such key
  kHeldElsewhere,  // another program holds the key
};

// Why a key was not registered, as the log says it ("is missing"); empty
// for kRegistered.
std::string_view HotKeyReason(HotKeyResult result);

// The log line for a key that failed: its name, its text and why.
std::string HotKeyFailureLine(std::string_view name, std::string_view text, HotKeyResult result);

class LauncherHotKeys {
 public:
  explicit LauncherHotKeys(platform::Window& window);

  // Grabs the key `text` names for `id`, in place of any key `id` had.
  HotKeyResult Register(int id, std::string_view text);
  // False when `id` held no key.
  bool Unregister(int id);

  // Takes the key `text` names for `id` as a window key, in place of any
  // window key `id` had; never grabs it.
  HotKeyResult RegisterWindowKey(int id, std::string_view text);
  // The id of the window key pressed (GDK key value and modifier state), 0
  // for none. Caps and Num Lock do
  // not count.
  int MatchWindowKey(unsigned keyval, unsigned state) const;

 private:
  struct WindowKey {
    int id;
    unsigned keysym;     // lower case
    unsigned modifiers;  // GDK modifier mask
  };

  hotkey::CHotKeyTable table_;
  platform::GlobalHotKeys keys_;
  std::vector<WindowKey> windowKeys_;
};

}  // namespace gamewnd
