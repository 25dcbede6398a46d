/*
 * Receives and sends launcher messages as X11 ClientMessage events. The constructor attaches a GDK
 * filter to the window's own X window, the filter hands accepted numbers to the window's
 * WindowProc, and Send posts the same event shape to another client's window. The GdkWindow
 * reference taken at construction keeps the filtered window valid until the destructor removes the
 * filter.
 */
#include "platform/LauncherMessages.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/Window.h"

namespace platform {
namespace {

constexpr const char* kAtomName = "_VEX_LAUNCHER_MESSAGE";

Display* XDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

}  // namespace

LauncherMessages::LauncherMessages(Window* window, std::span<const unsigned> accepted)
    : window_(window), accepted_(accepted.begin(), accepted.end()) {
  GtkWidget* widget = window_->GetWidget();
  if (!widget || !XDisplay()) return;
  // Realising the widget creates the X window now, so the filter can be attached before the window
  // is shown.
  gtk_widget_realize(widget);
  gdkWindow_ = gtk_widget_get_window(widget);
  if (!gdkWindow_) return;
  g_object_ref(gdkWindow_);
  gdk_window_add_filter(gdkWindow_, &LauncherMessages::Filter, this);
}

LauncherMessages::~LauncherMessages() {
  if (gdkWindow_) {
    gdk_window_remove_filter(gdkWindow_, &LauncherMessages::Filter, this);
    g_object_unref(gdkWindow_);
  }
}

unsigned long LauncherMessages::XWindowId() const {
  return gdkWindow_ && GDK_IS_X11_WINDOW(gdkWindow_) ? GDK_WINDOW_XID(gdkWindow_) : 0;
}

GdkFilterReturn LauncherMessages::Filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* me = static_cast<LauncherMessages*>(self);
  auto* event = static_cast<XEvent*>(xevent);
  Display* display = XDisplay();
  if (!display || event->type != ClientMessage || event->xclient.format != 32) return GDK_FILTER_CONTINUE;
  // Interning with False creates the atom when needed, so both sides get the same atom for the
  // name whichever side interns it first.
  if (event->xclient.message_type != XInternAtom(display, kAtomName, False)) return GDK_FILTER_CONTINUE;
  const auto message = static_cast<unsigned>(event->xclient.data.l[0]);
  if (me->accepted_.contains(message)) {
    me->window_->WindowProc(message,
                            static_cast<WPARAM>(static_cast<unsigned long>(event->xclient.data.l[1])), 0);
  }
  // Messages of this type are consumed even when their number is not accepted, so GDK never
  // processes them.
  return GDK_FILTER_REMOVE;
}

bool LauncherMessages::Send(unsigned long xWindow, unsigned message, long wParam) {
  Display* display = XDisplay();
  if (!display || xWindow == 0) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xWindow;
  event.xclient.message_type = XInternAtom(display, kAtomName, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(message);
  event.xclient.data.l[1] = wParam;
  // The peer may have gone away since it registered: a BadWindow then is
  // expected and must not end the launcher.
  GdkDisplay* gdkDisplay = gdk_display_get_default();
  gdk_x11_display_error_trap_push(gdkDisplay);
  // With no event mask and propagate off, the event goes to the client that created the window.
  const Status sent = XSendEvent(display, xWindow, False, NoEventMask, &event);
  XSync(display, False);
  const int error = gdk_x11_display_error_trap_pop(gdkDisplay);
  return sent != 0 && error == 0;
}

}  // namespace platform
