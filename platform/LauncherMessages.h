#pragma once
// The main window's message interface for other programs on the desktop: X11
// ClientMessage events of type "_VEX_LAUNCHER_MESSAGE", format 32, l[0] the
// message number and l[1] its wParam (an X window id where a window is meant).
// The numbers are those of core/LauncherProtocol.h.
#include <gdk/gdk.h>

#include <set>
#include <span>

namespace platform {

class Window;

class LauncherMessages {
 public:
  // Listens on `window`'s X window; a message whose number is in `accepted`
  // arrives as WindowProc(number, l[1], 0). Any other number is dropped: a
  // wParam from outside may only be a plain value, never a pointer.
  LauncherMessages(Window* window, std::span<const unsigned> accepted);
  ~LauncherMessages();
  LauncherMessages(const LauncherMessages&) = delete;
  LauncherMessages& operator=(const LauncherMessages&) = delete;

  // Sends a message to another program's X window; false when there is no
  // such window (that is not an error for the caller).
  static bool Send(unsigned long xWindow, unsigned message, long wParam);
  // The X window id messages are received on (0 before the window is shown).
  unsigned long XWindowId() const;

 private:
  static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent* event, gpointer self);
  Window* window_;
  GdkWindow* gdkWindow_ = nullptr;
  std::set<unsigned> accepted_;
};

}  // namespace platform
