/*
 * Decides whether this process holds the X input focus. It walks from the focused X window up
 * through its ancestors and checks whether any GTK top-level of the process has one of those X
 * ids. The walk is needed because the focus may sit on a child window below the top-level.
 */
#include "platform/InputFocus.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <vector>

namespace platform {

namespace {

// The focus window and its ancestors up to (not including) the root; empty
// when nothing has the focus.
std::vector<::Window> FocusChain(GdkDisplay* display) {
  std::vector<::Window> chain;
  if (!display || !GDK_IS_X11_DISPLAY(display)) return chain;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  // Windows can vanish between calls; the trap swallows the resulting errors, and a failed
  // XQueryTree ends the walk.
  gdk_x11_display_error_trap_push(display);
  // None (0) and PointerRoot (1) both stop the walk at once; the depth is capped at 32 windows.
  for (int depth = 0; focus > PointerRoot && depth < 32; ++depth) {
    chain.push_back(focus);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root) break;
    focus = parent;
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return chain;
}

bool InChain(const std::vector<::Window>& chain, GtkWidget* toplevel) {
  GdkWindow* gdk = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
  // An unrealised top-level has no X window and never matches.
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return false;
  const ::Window id = GDK_WINDOW_XID(gdk);
  for (::Window w : chain)
    if (w == id) return true;
  return false;
}

}  // namespace

bool ApplicationHasInputFocus() {
  const std::vector<::Window> chain = FocusChain(gdk_display_get_default());
  if (chain.empty()) return false;
  GList* all = gtk_window_list_toplevels();
  bool found = false;
  for (GList* it = all; it && !found; it = it->next) found = InChain(chain, GTK_WIDGET(it->data));
  g_list_free(all);
  return found;
}

}  // namespace platform
