/*
 * Registers system-wide hotkeys as passive grabs on the X root window and reports presses through
 * one handler. Register maps a virtual key to a keycode and grabs it four times, once per
 * lock-modifier combination. grabs_ records each id's keycode and mask, and the root-window filter
 * matches incoming key presses against it. Unregister or the destructor releases a grab again.
 */
#include "platform/GlobalHotKeys.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/VirtualKeys.h"

namespace platform {
namespace {

// Num Lock is Mod2 on every common keymap.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kLockBits = LockMask | Mod2Mask;

Display* XDisplay() {
  GdkDisplay* d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

}  // namespace

GlobalHotKeys::GlobalHotKeys(Handler handler) : handler_(std::move(handler)) {
  // Without an X11 display no filter is installed, and Register answers kNoDisplay.
  if (XDisplay()) gdk_window_add_filter(gdk_get_default_root_window(), &GlobalHotKeys::Filter, this);
}

GlobalHotKeys::~GlobalHotKeys() {
  for (const auto& [id, g] : grabs_) UngrabAll(g);
  if (XDisplay()) gdk_window_remove_filter(gdk_get_default_root_window(), &GlobalHotKeys::Filter, this);
}

bool GlobalHotKeys::GrabAll(const Grab& g) {
  Display* dpy = XDisplay();
  GdkDisplay* gdpy = gdk_display_get_default();
  const Window root = DefaultRootWindow(dpy);
  // A key held by another client answers BadAccess; trap it instead of dying.
  gdk_x11_display_error_trap_push(gdpy);
  for (unsigned lock : kLockVariants)
    XGrabKey(dpy, g.keycode, g.mask | lock, root, False, GrabModeAsync, GrabModeAsync);
  // XSync makes the server answer every grab before the trap is popped, so a failure of any of the
  // four variants shows up here.
  XSync(dpy, False);
  if (gdk_x11_display_error_trap_pop(gdpy) != 0) {
    // Some variants may have succeeded; all four are released so that none stays held.
    UngrabAll(g);
    return false;
  }
  return true;
}

void GlobalHotKeys::UngrabAll(const Grab& g) {
  Display* dpy = XDisplay();
  if (!dpy) return;
  GdkDisplay* gdpy = gdk_display_get_default();
  gdk_x11_display_error_trap_push(gdpy);
  for (unsigned lock : kLockVariants) XUngrabKey(dpy, g.keycode, g.mask | lock, DefaultRootWindow(dpy));
  XSync(dpy, False);
  gdk_x11_display_error_trap_pop_ignored(gdpy);
}

HotKeyGrab GlobalHotKeys::Register(int id, std::uint32_t modifiers, std::uint32_t vk) {
  Display* dpy = XDisplay();
  if (!dpy) return HotKeyGrab::kNoDisplay;
  if (grabs_.count(id)) return HotKeyGrab::kIdInUse;
  const KeySym sym = KeysymForVirtualKey(vk);
  const int keycode = sym ? XKeysymToKeycode(dpy, sym) : 0;
  // XKeysymToKeycode gives 0 when the keysym has no key on the current keymap.
  if (keycode == 0) return HotKeyGrab::kNoKeyHere;
  const Grab g{keycode, X11ModifierMask(modifiers)};
  if (!GrabAll(g)) return HotKeyGrab::kHeldElsewhere;
  // Only a successful grab is recorded, so grabs_ holds just the keys this process owns.
  grabs_[id] = g;
  return HotKeyGrab::kGrabbed;
}

bool GlobalHotKeys::Unregister(int id) {
  const auto it = grabs_.find(id);
  if (it == grabs_.end()) return false;
  UngrabAll(it->second);
  grabs_.erase(it);
  return true;
}

GdkFilterReturn GlobalHotKeys::Filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  const auto* ev = static_cast<XEvent*>(xevent);
  if (ev->type != KeyPress) return GDK_FILTER_CONTINUE;
  auto* keys = static_cast<GlobalHotKeys*>(self);
  // Lock bits are dropped so that a press with Caps Lock or Num Lock on matches the same entry;
  // only Shift, Control and Mod1 take part in the comparison with the registered mask.
  const unsigned state = ev->xkey.state & ~kLockBits & (ShiftMask | ControlMask | Mod1Mask);
  for (const auto& [id, g] : keys->grabs_) {
    if (static_cast<int>(ev->xkey.keycode) == g.keycode && state == g.mask) {
      // Copy the handler: it may unregister keys (and so change the map).
      const Handler handler = keys->handler_;
      handler(id);
      return GDK_FILTER_REMOVE;
    }
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace platform
