// The screenshot hotkey of the launcher program, pressed through the X
// server: each press writes a PNG of the game view into the player's pictures
// folder (the one user-dirs.dirs names) under "Mirelune/", and says so; in
// full screen, where the title strip is covered, in a bar of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/LauncherProcess.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using testing_support::PumpUntil;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
  return out;
}

// Width and height from a PNG's header; 0 x 0 for anything else.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(Screenshot, EachPressSavesTheGameViewAsANewPngAndSaysSoAlsoInFullScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::TempHome home;
  // A desktop names its pictures folder in user-dirs.dirs.
  testing_support::WriteFile(home.root() / "config" / "user-dirs.dirs",
                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const fs::path folder = home.root() / "Bilder" / "Mirelune";
  testing_support::SimProcess sim({"--auto-login", "2"});
  ASSERT_TRUE(sim.SetFault("client", "status:500"));  // no chat window needed
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);

  const pid_t launcher = testing_support::StartLauncher(home.root() / "launcher-output.txt");
  testing_support::LauncherEnder ender{launcher};
  testing_support::XWindowGeometry main;
  ASSERT_TRUE(PumpUntil([&] {
    if (sim.RequestsTo("/game/play_gamecode").empty()) return false;
    for (const auto& w : testing_support::VisibleWindows(launcher))
      if (w.width == 1280) main = w;
    return main.width == 1280;
  })) << "no main window with the game";

  // The default settings name Ctrl+Shift+A; the second press in the same
  // second gets a name of its own.
  for (size_t press = 1; press <= 2; ++press) {
    ASSERT_TRUE(testing_support::RunXdotool({"key", "ctrl+shift+a"}));
    ASSERT_TRUE(PumpUntil([&] { return FilesIn(folder).size() == press; }, 30000))
        << FilesIn(folder).size() << " files after press " << press;
  }
  for (const fs::path& file : FilesIn(folder)) {
    EXPECT_EQ(file.filename().string().rfind("Mirelune-", 0), 0u) << file;
    // The game view: the window below its 30-pixel title strip.
    EXPECT_EQ(
        PngSize(testing_support::ReadFile(file)),
        std::make_pair(static_cast<std::uint32_t>(main.width), static_cast<std::uint32_t>(main.height - 30)))
        << file;
  }

  // Full screen (F11 while the main window has the focus): the game covers
  // the strip, so a bar over the top edge says it, for two seconds.
  ASSERT_TRUE(testing_support::RunXdotool({"windowactivate", "--sync", main.id}));
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F11"}));
  const auto screen = testing_support::XdotoolOutput({"getdisplaygeometry"});
  ASSERT_TRUE(screen);
  const int screenWidth = std::atoi(screen->c_str());
  const int screenHeight = std::atoi(screen->c_str() + screen->find(' ') + 1);
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& w : testing_support::VisibleWindows(launcher))
      if (w.width == screenWidth && w.height == screenHeight) return true;
    return false;
  })) << "no full screen";
  ASSERT_TRUE(testing_support::RunXdotool({"key", "ctrl+shift+a"}));
  ASSERT_TRUE(PumpUntil([&] { return FilesIn(folder).size() == 3; }, 30000)) << "no third picture";
  const auto bar = testing_support::FindXWindow({"--name", "^截图已保存：Mirelune-"});
  ASSERT_TRUE(bar) << "nothing said the picture was saved";
  EXPECT_EQ(bar->y, 0);
  EXPECT_EQ(bar->x + bar->width / 2, screenWidth / 2);
  // For the eye: build/screenshots/screenshot-notice-full-screen.png.
  const fs::path shots = testing_support::BuildPath("screenshots");
  fs::create_directories(shots);
  const std::string shot =
      "import -window root '" + (shots / "screenshot-notice-full-screen.png").string() + "'";
  EXPECT_EQ(std::system(shot.c_str()), 0);
  EXPECT_TRUE(PumpUntil(
      [&] {
        return !testing_support::FindXWindow({"--name", "^截图已保存："}, 0);
      },
      10000))
      << "the notice stayed";
}

}  // namespace
