#include "platform/Screen.h"

#include <gtk/gtk.h>

namespace platform {
namespace {

GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  return monitor;
}

Rect ToRect(const GdkRectangle& r) {
  return Rect::FromSize(r.x, r.y, r.width, r.height);
}

}  // namespace

Rect GetWorkArea() {
  GdkMonitor* monitor = PrimaryMonitor();
  if (!monitor) return {};
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return ToRect(area);
}

Rect GetScreenRect() {
  GdkMonitor* monitor = PrimaryMonitor();
  if (!monitor) return {};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return ToRect(area);
}

}  // namespace platform
