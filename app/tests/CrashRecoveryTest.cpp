// A page whose web process dies comes back: the launcher program with the
// simulator's game, its web process killed with SIGKILL as the system would
// end it. Three times the game page is asked for again at once, with the
// player's session, and plays again; the fourth time within the minute the
// launcher asks in its message box, and OK brings the page back. With the
// chat open, both pages share the process and the player is asked once.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LauncherProcess.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using std::chrono::system_clock;
using testing_support::PumpUntil;

namespace {

constexpr const char* kGamePath = "/game/play_gamecode";
constexpr const char* kChatPath = "/vip/chat.html";

// The wall-clock time the simulator logged a request at ("time":"...Z").
std::optional<system_clock::time_point> LoggedTime(const std::string& line) {
  const auto at = line.find("\"time\":\"");
  if (at == std::string::npos) return std::nullopt;
  std::tm tm{};
  int ms = 0;
  if (std::sscanf(line.c_str() + at + 8, "%d-%d-%dT%d:%d:%d.%dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &ms) != 7)
    return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return system_clock::from_time_t(::timegm(&tm)) + std::chrono::milliseconds(ms);
}

// A piece of the screen inside the game's canvas (the main window fills the
// bench's 1280 x 768 work area), as raw RGB bytes.
std::string CanvasPixels(const fs::path& scratch) {
  const std::string file = (scratch / "canvas.rgb").string();
  const char* argv[] = {"import", "-window", "root", "-crop", "600x300+340+250", file.c_str(), nullptr};
  gint status = -1;
  if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                    nullptr, nullptr, &status, nullptr) ||
      status != 0)
    return {};
  return testing_support::ReadFile(file);
}

// Whether the game is running in the view: its falling moons change the
// canvas. A view whose process died keeps showing its last picture.
bool GameIsPlaying(const fs::path& scratch) {
  const std::string first = CanvasPixels(scratch);
  return !first.empty() && PumpUntil(
                               [&] {
                                 const std::string now = CanvasPixels(scratch);
                                 return !now.empty() && now != first;
                               },
                               3000);
}

// The launcher program logged in by the simulator, showing the game, and
// the means to kill its web process.
class CrashRecovery : public ::testing::Test {
 protected:
  // Starts the launcher; `withChat` false keeps the chat window away, so the
  // game view's web process is the launcher's only one.
  void Start(bool withChat) {
    if (!withChat) {
      ASSERT_TRUE(sim_.SetFault("client", "status:500"));
    }
    ::setenv("VEX_PLATFORM_URL", sim_.baseUrl().c_str(), 1);
    launcher_ = testing_support::StartLauncher(home_.root() / "launcher-output.txt");
    ender_.pid = launcher_;
    ASSERT_TRUE(PumpUntil([&] {
      return !sim_.RequestsTo(kGamePath).empty() && testing_support::HasWindow(launcher_, 1280, 0) &&
             (!withChat || !sim_.RequestsTo(kChatPath).empty());
    })) << "no main window with the game";
    ASSERT_TRUE(GameIsPlaying(home_.root())) << "the game never played";
    firstKill_ = std::chrono::steady_clock::now();
  }

  size_t Requests(const char* path) { return sim_.RequestsTo(path).size(); }

  // Kills the launcher's one web process (a new one each time).
  void KillWebProcess() {
    std::vector<pid_t> web;
    ASSERT_TRUE(PumpUntil([&] {
      web = testing_support::DescendantsNamed(launcher_, "WebKitWebProcess");
      return web.size() == 1 && web[0] != killed_;
    })) << web.size()
        << " web processes";
    killed_ = web[0];
    ::kill(killed_, SIGKILL);
  }

  // The fourth kill must come within the minute of the first.
  void ExpectWithinTheMinute() {
    ASSERT_LT(std::chrono::steady_clock::now() - firstKill_, std::chrono::seconds(50))
        << "too slow to stay within the minute";
  }

  testing_support::TempHome home_;
  testing_support::SimProcess sim_{{"--auto-login", "2"}};

 private:
  pid_t launcher_ = -1;
  testing_support::LauncherEnder ender_{-1};
  pid_t killed_ = 0;
  std::chrono::steady_clock::time_point firstKill_;
};

TEST_F(CrashRecovery, GamePageComesBackThreeTimesAMinuteThenTheLauncherAsks) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ASSERT_NO_FATAL_FAILURE(Start(false));

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const auto killedAt = system_clock::now();
    const size_t before = Requests(kGamePath);
    ASSERT_NO_FATAL_FAILURE(KillWebProcess());
    ASSERT_TRUE(PumpUntil([&] { return Requests(kGamePath) > before; }, 30000))
        << "the game page was not asked for again";
    const std::string again = sim_.RequestsTo(kGamePath).back();
    const auto at = LoggedTime(again);
    ASSERT_TRUE(at) << again;
    EXPECT_LE(*at - killedAt, std::chrono::seconds(2))
        << "asked for again after " << std::chrono::duration<double>(*at - killedAt).count() << " s";
    // The player's session went with the request: still logged in.
    EXPECT_NE(again.find("vex_session="), std::string::npos) << again;
    EXPECT_TRUE(GameIsPlaying(home_.root())) << "the game page does not show";
  }

  // The fourth within the minute: no reload of its own, the launcher asks.
  ASSERT_NO_FATAL_FAILURE(ExpectWithinTheMinute());
  const size_t before = Requests(kGamePath);
  ASSERT_NO_FATAL_FAILURE(KillWebProcess());
  const auto box = testing_support::FindXWindow({"--name", "页面已停止"});
  ASSERT_TRUE(box) << "no message box";
  EXPECT_EQ(Requests(kGamePath), before) << "reloaded without asking";
  testing_support::XClick(box->x + 36 + 41, box->y + 66 + 17);  // OK
  ASSERT_TRUE(PumpUntil([&] { return Requests(kGamePath) > before; }, 30000))
      << "OK did not bring the page back";
  EXPECT_TRUE(GameIsPlaying(home_.root())) << "the game page does not show after OK";
}

TEST_F(CrashRecovery, PagesThatStoppedTogetherAskOnceAndOneAnswerBringsBothBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ASSERT_NO_FATAL_FAILURE(Start(true));

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const size_t game = Requests(kGamePath), chat = Requests(kChatPath);
    ASSERT_NO_FATAL_FAILURE(KillWebProcess());
    ASSERT_TRUE(PumpUntil([&] { return Requests(kGamePath) > game && Requests(kChatPath) > chat; }, 30000))
        << "not both pages were asked for again";
  }

  ASSERT_NO_FATAL_FAILURE(ExpectWithinTheMinute());
  const size_t game = Requests(kGamePath), chat = Requests(kChatPath);
  ASSERT_NO_FATAL_FAILURE(KillWebProcess());
  const auto box = testing_support::FindXWindow({"--name", "页面已停止"});
  ASSERT_TRUE(box) << "no message box";
  testing_support::XClick(box->x + 36 + 41, box->y + 66 + 17);  // OK
  // A second box would hold the other page back until it was answered too.
  ASSERT_TRUE(PumpUntil([&] { return Requests(kGamePath) > game && Requests(kChatPath) > chat; }, 30000))
      << "one OK did not bring both pages back: game " << game << " → " << Requests(kGamePath) << ", chat "
      << chat << " → " << Requests(kChatPath)
      << (testing_support::FindXWindow({"--name", "页面已停止"}, 0) ? ", a question is still open"
                                                                    : ", no question open");
  EXPECT_FALSE(testing_support::FindXWindow({"--name", "页面已停止"}, 0)) << "a second question is open";
  EXPECT_TRUE(GameIsPlaying(home_.root())) << "the game page does not show after OK";
}

}  // namespace
