#include "platform/InputFocus.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/Window.h"

namespace platform {

bool HasInputFocus(const Window& window) {
  GtkWidget* widget = window.GetWidget();
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (!gdk || !GDK_IS_X11_WINDOW(gdk) || !display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  const ::Window ours = GDK_WINDOW_XID(gdk);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  // Walk up from the focus: it may be one of our child windows.
  gdk_x11_display_error_trap_push(display);
  bool found = false;
  for (int depth = 0; focus > PointerRoot && depth < 32 && !found; ++depth) {
    if (focus == ours) {
      found = true;
      break;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root) break;
    focus = parent;
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return found;
}

}  // namespace platform
