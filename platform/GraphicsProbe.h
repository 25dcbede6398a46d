#pragma once
// Finds out how this machine draws with GL: a context made through EGL on
// the default display names its renderer; the render nodes and the NVIDIA
// module are looked up in /dev and /sys.
#include "core/RenderingChoice.h"

namespace platform {

app::MachineGraphics ProbeMachineGraphics();

// Probes the machine, reads the setting "gpu", writes the choice to
// update.log and, where the DMA-BUF renderer is to be off, tells WebKit so
// through its environment variable (unless the player set it already).
// Call before the first web view is made.
app::RenderingChoice ChooseRenderingForThisMachine();

}  // namespace platform
