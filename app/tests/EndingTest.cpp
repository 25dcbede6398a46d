// How the launcher program ends from outside: a logout's SIGTERM while the
// game shows, and the X server going away under it. Both end it with exit
// code 0 at once, with the settings file as it was and no temporary file
// left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LauncherProcess.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using testing_support::PumpUntil;

namespace {

constexpr const char* kLoginPath = "/mini/login.html";

// Files of the data folder a write left behind ("." + name + ".tmp-XXXXXX").
std::vector<std::string> TemporaryFiles(const fs::path& data) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(data, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".tmp-") != std::string::npos) out.push_back(it->path().string());
  }
  return out;
}

// Waits for `pid` to end; its wait status and how long it took.
std::pair<std::optional<int>, std::chrono::milliseconds> TimedExit(pid_t pid, int seconds) {
  const auto start = std::chrono::steady_clock::now();
  const auto status = testing_support::WaitForExit(pid, seconds);
  return {status,
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)};
}

void ExpectCleanExit(const std::optional<int>& status, const fs::path& output) {
  ASSERT_TRUE(status) << "still running; its output:\n" << testing_support::ReadFile(output);
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0) << testing_support::ReadFile(output);
}

// The launcher ends with 0 within `maxMs`, its settings as `settings` and no
// temporary file left in the data folder.
void ExpectEndsCleanly(pid_t launcher, testing_support::LauncherEnder& ender, const fs::path& output,
                       const fs::path& data, const std::string& settings, long maxMs) {
  const auto [status, took] = TimedExit(launcher, 20);
  ender.ended = status.has_value();
  ExpectCleanExit(status, output);
  EXPECT_LT(took.count(), maxMs) << "took " << took.count() << " ms";
  EXPECT_EQ(testing_support::ReadFile(data / "res" / "systemset.ini"), settings);
  EXPECT_EQ(TemporaryFiles(data), std::vector<std::string>{});
}

// An X server of the test's own, on the display number it picks itself.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(fds[0]);
    if (!line.empty()) display_ = ":" + line;
  }
  ~PrivateXServer() { Stop(); }
  const std::string& display() const { return display_; }
  void Stop() {
    if (pid_ > 0) testing_support::EndProcess(pid_, SIGKILL);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

TEST(Ending, SigtermWhileTheGameShowsEndsWithZeroAndLeavesTheSettingsWhole) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::TempHome home;
  testing_support::SimProcess sim({"--auto-login", "2"});
  ASSERT_TRUE(sim.SetFault("client", "status:500"));  // no chat window needed
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const fs::path data = home.data() / "Vex" / "mrln";
  const fs::path output = home.root() / "launcher-output.txt";

  const pid_t launcher = testing_support::StartLauncher(output);
  testing_support::LauncherEnder ender{launcher};
  ASSERT_TRUE(PumpUntil([&] {
    return !sim.RequestsTo("/game/play_gamecode").empty() && testing_support::HasWindow(launcher, 1280, 0);
  })) << "no main window with the game";
  const std::string settings = testing_support::ReadFile(data / "res" / "systemset.ini");
  ASSERT_FALSE(settings.empty());

  ASSERT_EQ(::kill(launcher, SIGTERM), 0);
  ExpectEndsCleanly(launcher, ender, output, data, settings, 1500);
}

TEST(Ending, TheXServerGoingAwayEndsWithZeroPromptly) {
  testing_support::TempHome home;
  PrivateXServer x;
  ASSERT_FALSE(x.display().empty()) << "no private Xvfb";
  testing_support::SimProcess sim;
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const fs::path data = home.data() / "Vex" / "mrln";
  const fs::path output = home.root() / "launcher-output.txt";

  const char* before = std::getenv("DISPLAY");
  const std::string testDisplay = before ? before : "";
  ::setenv("DISPLAY", x.display().c_str(), 1);
  const pid_t launcher = testing_support::StartLauncher(output);
  if (before)
    ::setenv("DISPLAY", testDisplay.c_str(), 1);
  else
    ::unsetenv("DISPLAY");
  testing_support::LauncherEnder ender{launcher};
  // The login window is up once its page was asked for.
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsTo(kLoginPath).empty(); }, 60000))
      << testing_support::ReadFile(output);
  const std::string settings = testing_support::ReadFile(data / "res" / "systemset.ini");
  ASSERT_FALSE(settings.empty());

  x.Stop();
  ExpectEndsCleanly(launcher, ender, output, data, settings, 3000);
}

}  // namespace
