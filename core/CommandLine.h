#pragma once
// The command-line views and the choice of mode.
#include <string>

namespace app {

enum class Mode { Normal, FinishUpdate, UninstallFirstStage, UninstallSecondStage, Help, Version };

struct CommandLine {
  std::string text;      // the arguments after argv[0], joined with single spaces
  std::string head;      // first two characters (the whole text when shorter)
  std::string tail;      // last two characters (the whole text when shorter)
  size_t length = 0;     // length of the text
  std::string argument;  // everything after the first three characters

  static CommandLine FromText(const std::string& text);
  static CommandLine FromArgv(int argc, char** argv);
};

// "--help" or "--version" as the whole text: print and end, no display
// needed. Else "-d" first: finish-update (normal when the text is exactly two
// characters); else "-u" last: first uninstall stage; else "-u" first: second
// stage; else normal. Exact, case-sensitive comparisons, in that order.
Mode ChooseMode(const CommandLine& cl);

}  // namespace app
