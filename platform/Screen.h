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

}  // namespace platform
