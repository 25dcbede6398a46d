#pragma once
// The application object: process-wide set-up, the choice of mode from the
// command line and the run of that mode.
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

  bool guiReady_ = false;
  int exitCode_ = 0;
};

}  // namespace app
