#pragma once
// The application object: process-wide set-up, the choice of mode from the
// command line and the run of that mode.
#include <string>
#include <vector>

#include "core/CommandLine.h"

namespace app {

class CRidiziApp {
 public:
  // Runs the whole process; the result is the exit code.
  int Run(int argc, char** argv);

 private:
  // Sets up the process and runs the chosen mode. Never starts a main loop of
  // its own: every mode ends by returning or by ending the process.
  void InitInstance(int argc, char** argv);
  int ExitInstance();
  void RunNormalMode();
  // Prints the help or version text on standard output.
  void PrintInfo(Mode mode);

  // A start of an updated build that ended before its login window last
  // time puts the previous build back and hands this start over to it.
  void RollBackFailedUpdate();

  std::vector<std::string> args_;  // the command line after the program name
  bool guiReady_ = false;
  int exitCode_ = 0;
};

}  // namespace app
