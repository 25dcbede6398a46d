// How the launcher draws its pages is chosen at every start from the
// machine's GL renderer and the setting "gpu", and the launcher log says
// which. The GUI bench's Xvfb has no GPU: Mesa's llvmpipe renders there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "tests/support/LauncherProcess.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using testing_support::PumpUntil;

namespace {

std::string LogText() {
  return app::Utf16LeToUtf8(testing_support::ReadFile(app::LogFilePath()));
}

// The "Rendering:" line of the log once the launcher wrote it, or empty.
std::string RenderingLine() {
  const std::string log = LogText();
  const auto at = log.rfind("Rendering:");
  if (at == std::string::npos) return {};
  return log.substr(at, log.find('\r', at) - at);
}

TEST(Rendering, SoftwareGLTurnsAccelerationOffUnlessTheSettingSaysOtherwise) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::TempHome home;
  testing_support::SimProcess sim;
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);

  struct Row {
    const char* gpu;  // the setting, or null for none
    const char* choice;
  } rows[] = {
      {nullptr, ", hardware acceleration off (software GL)"},
      {"on", ", hardware acceleration WebKit's default (the setting gpu=on)"},
      {"off", ", hardware acceleration off (the setting gpu=off)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gpu ? r.gpu : "no setting");
    if (r.gpu) {
      ASSERT_TRUE(app::WriteSetting("Setting", "gpu", r.gpu));
    }
    if (fs::exists(app::LogFilePath())) fs::remove(app::LogFilePath());
    const pid_t launcher = testing_support::StartLauncher(home.root() / "launcher-output.txt");
    testing_support::LauncherEnder ender{launcher};
    ASSERT_TRUE(PumpUntil([] { return !RenderingLine().empty(); })) << LogText();
    const std::string line = RenderingLine();
    EXPECT_NE(line.find("llvmpipe"), std::string::npos) << line;
    EXPECT_NE(line.find(r.choice), std::string::npos) << line;
    // One line a start.
    const std::string log = LogText();
    EXPECT_EQ(log.find("Rendering:"), log.rfind("Rendering:")) << log;
  }
}

}  // namespace
