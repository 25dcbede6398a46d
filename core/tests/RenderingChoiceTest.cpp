/*
 * Table tests for ChooseRendering and ParseGpuSetting. ChooseRendering takes what was found about
 * the machine's GL (renderer text, error text and two flags) together with the gpu setting. It
 * answers whether WebKit keeps hardware acceleration, whether its DMA-BUF renderer is switched
 * off, and which line to log. A software renderer or missing GL turns acceleration off under
 * kAuto, and an explicit kOn or kOff overrides what was detected.
 */
#include "core/RenderingChoice.h"

#include <gtest/gtest.h>

namespace {

using app::ChooseRendering;
using app::GpuSetting;
using app::MachineGraphics;

// Each row: a machine and the setting, and what the launcher tells WebKit.
TEST(RenderingChoice, SoftwareGLTurnsAccelerationOffAndTheSettingOverrides) {
  const MachineGraphics llvmpipe{"llvmpipe (LLVM 15.0.6, 256 bits)", "", false, true};
  const MachineGraphics swiftshader{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))", "", false, true};
  // With no renderer text, the log line says "no GL" and puts the error text in parentheses.
  const MachineGraphics noGl{"", "eglInitialize failed", false, false};
  const MachineGraphics intel{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", false, true};
  const MachineGraphics nvidia{"NVIDIA GeForce RTX 3060/PCIe/SSE2", "", true, true};
  // In these rows, dmabufOff is true exactly when acceleration ends up on and either the third
  // flag is set or the fourth is clear. So noGl is off under kAuto but on under kOn, and llvmpipe
  // under kOn stays on.
  const MachineGraphics gpuWithoutNode{"AMD Radeon RX 6600 (radeonsi, navi23)", "", false, false};
  struct Row {
    const char* name;
    MachineGraphics machine;
    GpuSetting setting;
    bool accelerated;
    bool dmabufOff;
    const char* logLine;
  } rows[] = {
      {"llvmpipe", llvmpipe, GpuSetting::kAuto, false, false,
       "Rendering:llvmpipe (LLVM 15.0.6, 256 bits), hardware acceleration off (software GL)"},
      {"swiftshader", swiftshader, GpuSetting::kAuto, false, false, nullptr},
      {"no GL", noGl, GpuSetting::kAuto, false, false,
       "Rendering:no GL (eglInitialize failed), hardware acceleration off (software GL)"},
      {"a GPU", intel, GpuSetting::kAuto, true, false,
       "Rendering:Mesa Intel(R) UHD Graphics 620 (KBL GT2), hardware acceleration WebKit's default (a GPU)"},
      {"gpu=off on a GPU", intel, GpuSetting::kOff, false, false,
       "Rendering:Mesa Intel(R) UHD Graphics 620 (KBL GT2), hardware acceleration off (the setting gpu=off)"},
      {"gpu=on on llvmpipe", llvmpipe, GpuSetting::kOn, true, false, nullptr},
      {"NVIDIA's driver", nvidia, GpuSetting::kAuto, true, true,
       "Rendering:NVIDIA GeForce RTX 3060/PCIe/SSE2, hardware acceleration WebKit's default (a GPU), "
       "DMA-BUF renderer off: the NVIDIA proprietary driver draws nothing through it"},
      {"no render node", gpuWithoutNode, GpuSetting::kAuto, true, true, nullptr},
      {"gpu=on without GL", noGl, GpuSetting::kOn, true, true, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const app::RenderingChoice c = ChooseRendering(r.machine, r.setting);
    EXPECT_EQ(c.hardwareAcceleration, r.accelerated);
    EXPECT_EQ(c.disableDmabufRenderer, r.dmabufOff);
    // A row with a null log line checks only the two decisions.
    if (r.logLine) {
      EXPECT_EQ(c.logLine, r.logLine);
    }
  }
}

// Surrounding spaces are trimmed and case is ignored. Any other text, including empty, "1" or a
// near miss such as "offf", falls back to kAuto.
TEST(RenderingChoice, TheSettingIsReadLeniently) {
  struct Row {
    const char* text;
    GpuSetting setting;
  } rows[] = {{"on", GpuSetting::kOn}, {" OFF ", GpuSetting::kOff}, {"Auto", GpuSetting::kAuto},
              {"", GpuSetting::kAuto}, {"1", GpuSetting::kAuto},    {"offf", GpuSetting::kAuto}};
  for (const Row& r : rows) EXPECT_EQ(app::ParseGpuSetting(r.text), r.setting) << '"' << r.text << '"';
}

}  // namespace
