#pragma once
// What the X server holds about a window, read back from it rather than from
// GTK: whether it is shown, the window manager's opacity property and the
// stacking order.
//
// Include after the test framework: Xlib's macros (None, Bool, Status) clash
// with names in it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

inline ::Window XidOf(GtkWidget* toplevel) {
  GdkWindow* gdk = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
  return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

// Whether the X server shows the window `widget` is in. GTK calls a window
// mapped as soon as it asked for it; a pointer moved there before the server
// did so lands on the window below.
inline bool ServerShows(GtkWidget* widget) {
  const ::Window id = XidOf(gtk_widget_get_toplevel(widget));
  if (!id) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), id, &attributes) &&
         attributes.map_state == IsViewable;
}

// The window's _NET_WM_WINDOW_OPACITY in 255ths (rounded); nothing when the
// property is not set.
inline std::optional<int> XOpacity255(GtkWidget* toplevel) {
  const ::Window id = XidOf(toplevel);
  if (!id) return std::nullopt;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
  if (XGetWindowProperty(display, id, opacity, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success ||
      !data || count != 1) {
    if (data) XFree(data);
    return std::nullopt;
  }
  const unsigned long value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;
  XFree(data);
  return static_cast<int>(static_cast<double>(value) * 255.0 / 0xFFFFFFFFu + 0.5);
}

// The window manager's stacking order, bottom to top (_NET_CLIENT_LIST_STACKING).
inline std::vector<::Window> XStackingOrder() {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<::Window> order;
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 4096, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    order.assign(ids, ids + count);
  }
  if (data) XFree(data);
  return order;
}

// The colour (0xRRGGBB) the screen shows at a root point, read from the X
// server; nothing when it cannot be read.
inline std::optional<std::uint32_t> ScreenPixel(int x, int y) {
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  if (!pixel) return std::nullopt;
  const guchar* p = gdk_pixbuf_get_pixels(pixel);
  const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  g_object_unref(pixel);
  return rgb;
}

// True when the window manager stacks `upper` above `lower` (both shown).
inline bool StackedAbove(GtkWidget* upper, GtkWidget* lower) {
  const auto order = XStackingOrder();
  int up = -1, low = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    if (order[i] == XidOf(upper)) up = i;
    if (order[i] == XidOf(lower)) low = i;
  }
  return up >= 0 && low >= 0 && up > low;
}

}  // namespace testing_support
