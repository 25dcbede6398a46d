// The launcher program itself with its login window, in the GUI bench: what a
// player sees and what the process reports when it ends.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/Processes.h"
#include "tests/support/SimClient.h"

namespace {

using testing_support::BuildPath;

std::string Capture(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int rc = ::pclose(p);
    if (status) *status = rc;
  }
  return out;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The first visible window found by an xdotool search, waiting up to 30 s.
bool FindWindow(const std::string& search, Geometry* g) {
  const std::string found =
      Capture("timeout 30 xdotool search --sync --onlyvisible " + search + " 2>/dev/null");
  if (found.empty()) return false;
  const std::string id = found.substr(0, found.find('\n'));
  const std::string shell = Capture("xdotool getwindowgeometry --shell " + id);
  auto value = [&](const std::string& key) {
    const auto at = shell.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
  };
  *g = {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
  return g->width > 0;
}

void Click(int x, int y) {
  Capture("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

void Screenshot(const std::string& name) {
  const auto dir = BuildPath("screenshots");
  std::filesystem::create_directories(dir);
  Capture("import -window root " + (dir / (name + ".png")).string());
}

// Waits for `pid` up to `seconds`; the wait status, or -1 when it still runs.
int WaitFor(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    ::usleep(50000);
  }
  return -1;
}

TEST(LoginLauncherTest, TheMainWindowTakesOverTheGameAddress) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::SimProcess sim({"--auto-login", "2"});
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const pid_t pid = testing_support::Launch(BuildPath("bin/mirelune-launcher"), {}, true);
  // After the hand-over the main window shows the game page and asks the
  // address service about the same server.
  for (int i = 0;
       i < 600 && (sim.RequestsTo("/game/play_gamecode").empty() || sim.RequestsTo("/client.html").empty());
       ++i)
    ::usleep(100000);
  const auto game = sim.RequestsTo("/game/play_gamecode");
  const auto service = sim.RequestsTo("/client.html");
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_EQ(game.size(), 1u);
  EXPECT_NE(game[0].find("server_id=2&"), std::string::npos) << game[0];
  ASSERT_EQ(service.size(), 1u);
  EXPECT_NE(service[0].find("skey=2&"), std::string::npos) << service[0];
}

TEST(LoginLauncherTest, ConfirmingTheClosePromptEndsTheProcessWithZero) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::SimProcess sim;
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const pid_t pid = testing_support::Launch(BuildPath("bin/mirelune-launcher"), {}, true);
  Geometry login, box;
  const bool shown = FindWindow("--pid " + std::to_string(pid), &login);
  if (shown) {
    // Let the page load and show before looking.
    for (int i = 0; i < 100 && sim.RequestsTo("/mini/login.html").empty(); ++i) ::usleep(100000);
    ::sleep(2);
    Screenshot("launcher-login-page");
    Click(login.x + 636 + 12, login.y + 12);
  }
  const bool asked = shown && FindWindow("--name 关闭提示", &box);
  if (asked) {
    ::usleep(500000);
    Screenshot("launcher-close-prompt");
    Click(box.x + 36 + 41, box.y + 66 + 17);  // OK
  }
  const int status = WaitFor(pid, 10);
  if (status == -1) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(shown) << "no login window";
  EXPECT_EQ(login.width, 666);
  EXPECT_EQ(login.height, 403);
  ASSERT_TRUE(asked) << "no close prompt";
  ASSERT_NE(status, -1) << "still running after OK";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
