/*
 * Reads monitor rectangles from GDK as Rects and clamps rectangles into an area. The primary
 * monitor, or the first monitor when none is primary, is used wherever no better monitor is found.
 */
#include "platform/Screen.h"

#include <gtk/gtk.h>

#include <algorithm>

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
  // With no monitor the all-zero Rect is returned, which IsNull reports.
  if (!monitor) return {};
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return ToRect(area);
}

Rect GetWorkAreaAt(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_monitor_at_point(display, x, y) : nullptr;
  if (!monitor) return GetWorkArea();
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return ToRect(area);
}

Rect KeepInside(const Rect& rect, const Rect& area) {
  const int width = rect.Width(), height = rect.Height();
  // For example, with an area from 0 to 1920 and a rect at left 1800 with width 400, min gives
  // 1520, so the rect ends at the area's right edge. A rect wider than the area is pinned to
  // area.left because max is applied last.
  int x = std::max(area.left, std::min(rect.left, area.right - width));
  int y = std::max(area.top, std::min(rect.top, area.bottom - height));
  return Rect::FromSize(x, y, width, height);
}

Rect GetScreenRect() {
  GdkMonitor* monitor = PrimaryMonitor();
  if (!monitor) return {};
  GdkRectangle area;
  // The geometry covers the whole monitor, panels included, unlike the work area.
  gdk_monitor_get_geometry(monitor, &area);
  return ToRect(area);
}

}  // namespace platform
