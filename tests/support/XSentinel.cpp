// The round trip of XSentinel.h, linked into every GUI test (Xlib's macros
// stay out of the tests' own files).
#include "tests/support/XSentinel.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "tests/support/XInput.h"

namespace testing_support {

namespace {

struct Awaited {
  Atom type = None;
  long serial = 0;
  bool seen = false;
};

GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* awaited = static_cast<Awaited*>(data);
  const auto* e = static_cast<XEvent*>(xevent);
  if (e->type == ClientMessage && e->xclient.message_type == awaited->type &&
      e->xclient.data.l[0] == awaited->serial) {
    awaited->seen = true;
    return GDK_FILTER_REMOVE;
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace

bool XRoundTrip(int timeoutMs) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return true;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  // An unmapped window of this process that nothing else uses: a message sent
  // to it with no event mask comes to its creator.
  static const Window target = XCreateWindow(x, DefaultRootWindow(x), -10, -10, 1, 1, 0, CopyFromParent,
                                             InputOnly, CopyFromParent, 0, nullptr);
  static long serial = 0;
  Awaited awaited{XInternAtom(x, "_MRLN_TEST_SENTINEL", False), ++serial, false};
  gdk_window_add_filter(nullptr, &Filter, &awaited);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = awaited.type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = awaited.serial;
  XSendEvent(x, target, False, NoEventMask, &e);
  XFlush(x);
  const bool arrived = PumpUntil([&] { return awaited.seen; }, timeoutMs);
  gdk_window_remove_filter(nullptr, &Filter, &awaited);
  // What the handled events queued: a bounded number of passes, as a timer
  // or idle that keeps itself alive would otherwise never let go.
  for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  return arrived;
}

namespace {
[[maybe_unused]] const bool kHooked = (
    AfterXInput() = [] { XRoundTrip(); }, true);
}  // namespace

}  // namespace testing_support
