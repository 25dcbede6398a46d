// The launcher program started while the platform cannot be reached: its
// login window shows its own page (what happened, 重试) and tries again by
// itself, so the login page and the game follow once the platform answers,
// with no input; a click on 重试 tries at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/LauncherProcess.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using testing_support::PumpUntil;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kLoginPath = "/mini/login.html";
constexpr const char* kNotReached = "Platform not reached";

// The launcher in a temporary home, its debug lines in its output file.
class Offline : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    output = home.root() / "launcher-output.txt";
    ::setenv("G_MESSAGES_DEBUG", "mrln", 1);
  }
  void TearDown() override {
    ::unsetenv("G_MESSAGES_DEBUG");
    if (launcher) testing_support::EndProcess(launcher);
  }

  // A port nothing listens on, for a simulator started later.
  static int FreePort() {
    testing_support::SimProcess probe;
    return probe.port();
  }
  void Start(int port) {
    ::setenv("VEX_PLATFORM_URL", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    launcher = testing_support::StartLauncher(output);
    started = Clock::now();
  }
  std::unique_ptr<testing_support::SimProcess> StartSim(int port) {
    auto sim = std::make_unique<testing_support::SimProcess>(
        std::vector<std::string>{"--port", std::to_string(port), "--auto-login", "2"});
    EXPECT_TRUE(sim->SetFault("client", "status:500"));  // no chat window needed
    return sim;
  }
  std::string Output() const { return testing_support::ReadFile(output); }
  size_t Count(const std::string& part) const {
    const std::string text = Output();
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  bool GameShows(testing_support::SimProcess& sim, int timeoutMs) {
    return PumpUntil(
        [&] {
          return !sim.RequestsTo("/game/play_gamecode").empty() &&
                 testing_support::HasWindow(launcher, 1280, 0);
        },
        timeoutMs);
  }
  double SecondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

  testing_support::TempHome home;
  fs::path output;
  pid_t launcher = 0;
  Clock::time_point started;
};

TEST_F(Offline, PlatformBackAfterTwentySecondsTheLoginAndTheGameFollowWithoutInput) {
  const int port = FreePort();
  Start(port);
  ASSERT_TRUE(PumpUntil([&] { return Count(kNotReached) >= 1; }, 30000)) << Output();
  // The launcher's own page shows in the login window, in place of WebKit's.
  ASSERT_TRUE(PumpUntil([&] { return testing_support::HasWindow(launcher, 666, 403); })) << Output();
  // The platform comes back after the launcher's tries of its own: after
  // 2, 4 and 8 s the fourth try fails about 14 s after the start.
  ASSERT_TRUE(PumpUntil([&] { return Count(kNotReached) >= 4; })) << Output();
  EXPECT_GE(Count(kNotReached), 3u) << "no tries of its own meanwhile:\n" << Output();
  auto sim = StartSim(port);
  EXPECT_TRUE(GameShows(*sim, 90000)) << Output();
  EXPECT_FALSE(sim->RequestsTo(kLoginPath).empty());
}

TEST_F(Offline, APageThatNeverAnswersGetsTheOfflinePageAfterTwentySecondsThenTheLoginOnceItAnswers) {
  testing_support::SimProcess sim({"--auto-login", "2"});
  ASSERT_TRUE(sim.SetFault("client", "status:500"));
  ASSERT_TRUE(sim.SetFault("login", "stall"));
  Start(sim.port());
  ASSERT_TRUE(PumpUntil([&] { return Count("Platform not reached (no answer)") >= 1; }, 60000)) << Output();
  EXPECT_GE(SecondsSinceStart(), 19.0);
  ASSERT_TRUE(sim.SetFault("login", "none"));
  EXPECT_TRUE(GameShows(sim, 90000)) << Output();
}

TEST_F(Offline, ClickingRetryTriesAtOnce) {
  const int port = FreePort();
  Start(port);
  // Four failures in a row: the next try of its own is 16 s away.
  ASSERT_TRUE(PumpUntil([&] { return Count("trying again in 16 s") >= 1; }, 60000)) << Output();
  auto sim = StartSim(port);
  testing_support::XWindowGeometry login;
  for (const auto& w : testing_support::VisibleWindows(launcher))
    if (w.width == 666 && w.height == 403) login = w;
  ASSERT_EQ(login.width, 666) << "no login window";
  // For the eye: build/screenshots/offline-page.png.
  const fs::path shots = testing_support::BuildPath("screenshots");
  fs::create_directories(shots);
  const std::string shot = "import -window root '" + (shots / "offline-page.png").string() + "'";
  EXPECT_EQ(std::system(shot.c_str()), 0);
  // The button: centred, 230 px down the page, which starts 22 px below the
  // window's top.
  const auto clicked = Clock::now();
  ASSERT_TRUE(testing_support::XClick(login.x + login.width / 2, login.y + 22 + 230 + 18));
  ASSERT_TRUE(PumpUntil([&] { return !sim->RequestsTo(kLoginPath).empty(); }, 30000)) << Output();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - clicked).count(), 8.0)
      << "the click did not try again:\n"
      << Output();
  EXPECT_GE(Count("Trying the platform again"), 4u);
}

}  // namespace
