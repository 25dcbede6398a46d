/*
 * Tests how a command line is cut into head, tail and argument, which mode each line chooses, how
 * argv is joined into one text, and that the built launcher answers help and version without a
 * display and without writing any file.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "core/CommandLine.h"
#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"

using namespace app;

TEST(CommandLine, ViewsAndModeChoice) {
  // From the rows, head is the first two characters, tail the last two and argument everything
  // from the fourth; the Chinese row shows these count characters, not bytes. A text shorter than
  // two characters is its own head and tail. A tail of "-u" picks the first uninstall stage before
  // the head is looked at; head "-u" with an argument picks the second stage and "-d" with one
  // finishes an update. Upper-case switches choose nothing.
  struct {
    const char* text;
    const char* head;
    const char* tail;
    const char* argument;
    Mode mode;
  } rows[] = {
      {"", "", "", "", Mode::Normal},
      {"1", "1", "1", "", Mode::Normal},  // game desktop entry
      {"-d", "-d", "-d", "", Mode::Normal},
      {"-d /home/p/my games/mirelune-launcher", "-d", "er", "/home/p/my games/mirelune-launcher",
       Mode::FinishUpdate},
      {"-u", "-u", "-u", "", Mode::UninstallFirstStage},
      {"1 -u", "1 ", "-u", "u", Mode::UninstallFirstStage},
      {"-u /data/Vex/mrln/mirelune-launcher", "-u", "er", "/data/Vex/mrln/mirelune-launcher",
       Mode::UninstallSecondStage},
      {"-u /x/-u", "-u", "-u", "/x/-u", Mode::UninstallFirstStage},  // the tail test comes first
      {"-D /x", "-D", "/x", "/x", Mode::Normal},
      {"-U", "-U", "-U", "", Mode::Normal},
      {"-d 目录/启动器", "-d", "动器", "目录/启动器", Mode::FinishUpdate},
      {"--help", "--", "lp", "elp", Mode::Help},
      {"--version", "--", "on", "ersion", Mode::Version},
      {"--version 1", "--", " 1", "ersion 1", Mode::Normal},  // only as the whole command line
      {"1 --help", "1 ", "lp", "-help", Mode::Normal},
  };
  // Each failure names its row's text.
  for (const auto& r : rows) {
    const auto cl = CommandLine::FromText(r.text);
    EXPECT_EQ(cl.head, r.head) << r.text;
    EXPECT_EQ(cl.tail, r.tail) << r.text;
    EXPECT_EQ(cl.argument, r.argument) << r.text;
    EXPECT_EQ(ChooseMode(cl), r.mode) << r.text;
  }
}

// A path the shell split at its blank comes back whole, because the arguments after the program
// are joined with single spaces; 21 is the length of the joined text.
TEST(CommandLine, ArgumentsAreJoinedWithSingleSpaces) {
  const char* argv[] = {"/opt/mirelune-launcher", "-d", "/home/p/my", "games/x"};
  const auto cl = CommandLine::FromArgv(4, const_cast<char**>(argv));
  EXPECT_EQ(cl.text, "-d /home/p/my games/x");
  EXPECT_EQ(cl.argument, "/home/p/my games/x");
  EXPECT_EQ(cl.length, 21u);
  const char* none[] = {"/opt/mirelune-launcher"};
  // With only the program name there is nothing to join.
  EXPECT_EQ(CommandLine::FromArgv(1, const_cast<char**>(none)).text, "");
}

// The launcher itself: help and version need no display and touch no file.
TEST(CommandLine, TheLauncherPrintsHelpAndVersionWithoutADisplay) {
  // Any file written by help or version lands in this home, which is checked empty at the end.
  testing_support::TempHome home;  // a setup or log written by mistake would land here
  const std::string exe = testing_support::BuildPath("bin/mirelune-launcher").string();
  // Without both display variables, opening a window cannot succeed, so each switch must exit 0
  // with nothing on stderr.
  g_auto(GStrv) env = g_get_environ();
  env = g_environ_unsetenv(env, "DISPLAY");
  env = g_environ_unsetenv(env, "WAYLAND_DISPLAY");
  for (const char* arg : {"--version", "--help"}) {
    const char* argv[] = {exe.c_str(), arg, nullptr};
    g_autofree gchar* out = nullptr;
    g_autofree gchar* err = nullptr;
    gint status = -1;
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
                             &err, &status, nullptr));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arg << ": " << status << " " << err;
    EXPECT_STREQ(err, "") << arg;
    if (std::string(arg) == "--version") {
      EXPECT_STREQ(out, "mirelune-launcher 1.0.0.0\n");
    } else {
      // rfind from position 0 tests for a prefix.
      EXPECT_EQ(std::string(out).rfind("Usage: mirelune-launcher", 0), 0u) << out;
      EXPECT_NE(std::string(out).find("--version"), std::string::npos) << out;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(home.data())) << "help or version wrote files";

  // The version is the running build's own note: the build the update
  // tests serve carries 1.0.0.1.
  const std::string next = testing_support::BuildPath("tests/mirelune-launcher-next").string();
  const char* argv[] = {next.c_str(), "--version", nullptr};
  g_autofree gchar* out = nullptr;
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
                           nullptr, nullptr, nullptr));
  EXPECT_STREQ(out, "mirelune-launcher 1.0.0.1\n");
}
