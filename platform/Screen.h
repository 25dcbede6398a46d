#pragma once
// The primary monitor: its work area (the screen less panels and docks) and
// its full size.
#include "platform/Rect.h"

namespace platform {

// gdk_monitor_get_workarea of the primary monitor (the first monitor when the
// display names none as primary).
Rect GetWorkArea();
// The primary monitor's geometry.
Rect GetScreenRect();
// The work area of the monitor that shows the point (the nearest one when
// none does).
Rect GetWorkAreaAt(int x, int y);
// `rect` moved (not resized) as little as possible to lie inside `area`; a
// rectangle larger than the area keeps its top-left corner in it.
Rect KeepInside(const Rect& rect, const Rect& area);

}  // namespace platform
