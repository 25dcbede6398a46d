#pragma once
// How the web pages are drawn on this machine. WebKit composites with GL by
// default; where GL is a software rasteriser that costs two to three times
// the CPU per frame of drawing without it, so the launcher turns hardware
// acceleration off there. WebKit's DMA-BUF renderer leaves pages blank on
// some machines; there it is turned off as well.
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What the start-up probe found out about the machine's graphics.
struct MachineGraphics {
  // GL_RENDERER of a context made through EGL; empty when no GL context
  // could be made at all.
  std::string renderer;
  // The reason no context was made, for the log.
  std::string failure;
  // The NVIDIA proprietary kernel module is loaded (/sys/module/nvidia).
  bool nvidiaProprietary = false;
  // A DRM render node (/dev/dri/renderD*) exists and this user may open it.
  bool renderNodeUsable = false;
};

// The setting "gpu" in section "Setting": auto (also when missing or
// unknown), on or off.
enum class GpuSetting { kAuto, kOn, kOff };
GpuSetting ParseGpuSetting(std::string_view value);

// llvmpipe, softpipe, SwiftShader, Mesa's "Software Rasterizer" and no GL at
// all count as software.
bool IsSoftwareRenderer(std::string_view renderer);

struct RenderingChoice {
  bool hardwareAcceleration = true;  // false: WebKit's policy "never"
  bool disableDmabufRenderer = false;
  std::string logLine;  // one line for update.log: renderer, choice and why
};

RenderingChoice ChooseRendering(const MachineGraphics& machine, GpuSetting setting);

}  // namespace app
