#pragma once
// Finds out how this machine draws with GL: a context made through EGL on
// the default display names its renderer; the render nodes and the NVIDIA
// module are looked up in /dev and /sys.
#include "core/RenderingChoice.h"

namespace platform {

app::MachineGraphics ProbeMachineGraphics();

}  // namespace platform
