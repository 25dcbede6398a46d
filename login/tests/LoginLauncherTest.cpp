// The launcher program itself with its login window, in the GUI bench: what a
// player sees and what the process reports when it ends.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProcessTree.h"
#include "tests/support/Processes.h"
#include "tests/support/SimClient.h"
#include "tests/support/XInput.h"

namespace {

using testing_support::BuildPath;
using testing_support::FindXWindow;
using testing_support::XClick;

void Screenshot(const std::string& name) {
  const auto dir = BuildPath("screenshots");
  std::filesystem::create_directories(dir);
  const std::string cmd = "import -window root " + (dir / (name + ".png")).string();
  g_spawn_command_line_sync(cmd.c_str(), nullptr, nullptr, nullptr, nullptr);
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
  testing_support::EndProcess(pid);
  ASSERT_EQ(game.size(), 1u);
  EXPECT_NE(game[0].find("server_id=2&"), std::string::npos) << game[0];
  ASSERT_EQ(service.size(), 1u);
  EXPECT_NE(service[0].find("skey=2&"), std::string::npos) << service[0];
}

// The login page, the game page and the chat page all run in web processes
// inside WebKit's sandbox: /proc shows a seccomp filter on every one.
TEST(LoginLauncherTest, EveryWebProcessOfTheLauncherRunsInTheSandbox) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::SimProcess sim({"--auto-login", "2"});
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const pid_t pid = testing_support::Launch(BuildPath("bin/mirelune-launcher"), {}, true);
  for (int i = 0; i < 600 && sim.RequestsTo("/vip/chat.html").empty(); ++i) ::usleep(100000);
  const bool chatLoaded = !sim.RequestsTo("/vip/chat.html").empty();
  std::vector<std::pair<pid_t, std::string>> seccomp;
  for (pid_t web : testing_support::DescendantsNamed(pid, "WebKitWebProcess"))
    seccomp.emplace_back(web, testing_support::ProcStatusField(web, "Seccomp"));
  testing_support::EndProcess(pid);
  ASSERT_TRUE(chatLoaded) << "the chat page was never asked for";
  ASSERT_FALSE(seccomp.empty()) << "no web process below the launcher";
  for (const auto& [web, mode] : seccomp) EXPECT_GE(std::atoi(mode.c_str()), 1) << "web process " << web;
}

TEST(LoginLauncherTest, ConfirmingTheClosePromptEndsTheProcessWithZero) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::SimProcess sim;
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const pid_t pid = testing_support::Launch(BuildPath("bin/mirelune-launcher"), {}, true);
  const auto login = FindXWindow({"--pid", std::to_string(pid)});
  std::optional<testing_support::XWindowGeometry> box;
  if (login) {
    testing_support::PumpUntil([&] { return !sim.RequestsTo("/mini/login.html").empty(); });
    Screenshot("launcher-login-page");
    // The close button answers once the window takes input: it is clicked
    // until the prompt shows. The prompt is modal, so a click that comes
    // after it opened changes nothing.
    testing_support::PumpUntil([&] {
      XClick(login->x + 636 + 12, login->y + 12);
      box = FindXWindow({"--name", "关闭提示"}, 2000);
      return box.has_value();
    });
  }
  if (box) {
    testing_support::WaitForFocus(box->id);
    Screenshot("launcher-close-prompt");
    XClick(box->x + 36 + 41, box->y + 66 + 17);  // OK
  }
  const auto status = testing_support::WaitForExit(pid, 10);
  if (!status) testing_support::EndProcess(pid);
  ASSERT_TRUE(login) << "no login window";
  EXPECT_EQ(login->width, 666);
  EXPECT_EQ(login->height, 403);
  ASSERT_TRUE(box) << "no close prompt";
  ASSERT_TRUE(status) << "still running after OK";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The player's way out of the game: the main window's close button, then
// Enter on the quit prompt. The launcher ends with exit code 0.
TEST(LoginLauncherTest, EnterOnTheQuitPromptEndsTheLauncherWithZero) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::SimProcess sim({"--auto-login", "2"});
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  const pid_t pid = testing_support::Launch(BuildPath("bin/mirelune-launcher"), {}, true);
  // The main window fills the work area once the login page handed over.
  std::optional<testing_support::XWindowGeometry> main;
  for (int i = 0; i < 60 && !(main && main->width > 1000); ++i)
    main = FindXWindow({"--all", "--pid", std::to_string(pid), "--name", "Mirelune"}, 2000);
  std::optional<testing_support::XWindowGeometry> box;
  if (main && main->width > 1000) {
    XClick(main->x + main->width - 28 + 14, main->y + 3 + 13);  // the close button
    box = FindXWindow({"--name", "关闭提示"});
  }
  if (box && testing_support::WaitForFocus(box->id)) {
    Screenshot("launcher-quit-prompt");
    testing_support::RunXdotool({"key", "Return"});
  }
  const auto status = testing_support::WaitForExit(pid, 15);
  if (!status) testing_support::EndProcess(pid);
  ASSERT_TRUE(main && main->width > 1000) << "no main window";
  ASSERT_TRUE(box) << "no quit prompt";
  ASSERT_TRUE(status) << "still running after Enter";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
