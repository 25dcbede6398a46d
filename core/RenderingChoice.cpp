#include "core/RenderingChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace app {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Why DMA-BUF rendering is off, or empty when it may stay on.
std::string DmabufProblem(const MachineGraphics& machine) {
  // WebKit's own bug 262607: nothing is drawn with NVIDIA's proprietary driver.
  if (machine.nvidiaProprietary) return "the NVIDIA proprietary driver draws nothing through it";
  // Without a render node WebKit cannot allocate its buffers ("Failed to
  // create GBM buffer"), and the page stays blank.
  if (!machine.renderNodeUsable) return "no DRM render node this user may open";
  return {};
}

}  // namespace

GpuSetting ParseGpuSetting(std::string_view value) {
  const std::string v = Lower(Trim(value));
  if (v == "on") return GpuSetting::kOn;
  if (v == "off") return GpuSetting::kOff;
  return GpuSetting::kAuto;
}

bool IsSoftwareRenderer(std::string_view renderer) {
  const std::string r = Lower(renderer);
  if (Trim(r).empty()) return true;
  static constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swiftshader",
                                                                "software rasterizer"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return r.find(name) != std::string::npos; });
}

RenderingChoice ChooseRendering(const MachineGraphics& machine, GpuSetting setting) {
  RenderingChoice choice;
  const bool software = IsSoftwareRenderer(machine.renderer);
  const std::string renderer = machine.renderer.empty()
                                   ? "no GL (" + (machine.failure.empty() ? "unknown" : machine.failure) + ")"
                                   : machine.renderer;
  std::string why;
  switch (setting) {
    case GpuSetting::kOn:
      choice.hardwareAcceleration = true;
      why = "the setting gpu=on";
      break;
    case GpuSetting::kOff:
      choice.hardwareAcceleration = false;
      why = "the setting gpu=off";
      break;
    case GpuSetting::kAuto:
      choice.hardwareAcceleration = !software;
      why = software ? "software GL" : "a GPU";
      break;
  }
  choice.logLine = "Rendering:" + renderer + ", hardware acceleration " +
                   (choice.hardwareAcceleration ? "WebKit's default" : "off") + " (" + why + ")";
  // Without GL compositing WebKit draws in shared memory; DMA-BUF matters
  // only where it composites.
  if (choice.hardwareAcceleration) {
    const std::string problem = DmabufProblem(machine);
    if (!problem.empty()) {
      choice.disableDmabufRenderer = true;
      choice.logLine += ", DMA-BUF renderer off: " + problem;
    }
  }
  return choice;
}

}  // namespace app
