#include <gtest/gtest.h>

#include "core/CommandLine.h"

using namespace app;

TEST(CommandLine, ViewsAndModeChoice) {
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
  };
  for (const auto& r : rows) {
    const auto cl = CommandLine::FromText(r.text);
    EXPECT_EQ(cl.head, r.head) << r.text;
    EXPECT_EQ(cl.tail, r.tail) << r.text;
    EXPECT_EQ(cl.argument, r.argument) << r.text;
    EXPECT_EQ(ChooseMode(cl), r.mode) << r.text;
  }
}

TEST(CommandLine, ArgumentsAreJoinedWithSingleSpaces) {
  const char* argv[] = {"/opt/mirelune-launcher", "-d", "/home/p/my", "games/x"};
  const auto cl = CommandLine::FromArgv(4, const_cast<char**>(argv));
  EXPECT_EQ(cl.text, "-d /home/p/my games/x");
  EXPECT_EQ(cl.argument, "/home/p/my games/x");
  EXPECT_EQ(cl.length, 21u);
  const char* none[] = {"/opt/mirelune-launcher"};
  EXPECT_EQ(CommandLine::FromArgv(1, const_cast<char**>(none)).text, "");
}
