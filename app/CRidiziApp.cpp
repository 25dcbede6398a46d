#include "app/CRidiziApp.h"

#include <cstdio>
#include <cstring>

#include "core/FinishUpdate.h"
#include "core/Log.h"
#include "core/Process.h"
#include "core/UpdateTrial.h"
#include "gamewnd/CRidiziDlg.h"
#include "login/UninstallFirstStage.h"
#include "login/UninstallPrompt.h"
#include "login/UninstallSecondStage.h"
#include "platform/GuiProcess.h"

namespace app {

int CRidiziApp::Run(int argc, char** argv) {
  InitInstance(argc, argv);
  return ExitInstance();
}

void CRidiziApp::InitInstance(int argc, char** argv) {
  // The windowing stack comes up first in every mode. Finish-update needs no
  // window, so a missing display only matters to the modes that show one.
  int gtkArgc = 1;
  char** gtkArgv = argv;
  guiReady_ = platform::InitGuiProcess(&gtkArgc, &gtkArgv);

  args_.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine cl = CommandLine::FromArgv(argc, argv);
  switch (ChooseMode(cl)) {
    case Mode::FinishUpdate:
      RunFinishUpdate(cl.argument);  // returns only when the copy failed
      RunNormalMode();
      return;
    case Mode::UninstallFirstStage:
      login::RunUninstallFirstStage(login::AskUninstallConfirmation);
      return;
    case Mode::UninstallSecondStage:
      login::RunUninstallSecondStage(cl.argument);
      return;
    case Mode::Normal:
      RunNormalMode();
      return;
  }
}

void CRidiziApp::RollBackFailedUpdate() {
  const std::string installed = RunningInstalledCopy();
  if (installed.empty() || StartTrial(installed) != TrialStart::kRolledBack) return;
  // The file this process runs from now holds the previous build again.
  const int err = platform::ReplaceProcess(installed, args_);
  WriteLog(std::string("Update rollback:cannot start the previous build (") + std::strerror(err) + ")");
}

void CRidiziApp::RunNormalMode() {
  // Before anything that needs the display: a build that cannot open one
  // ends before its login window too.
  RollBackFailedUpdate();
  if (!guiReady_) {
    std::fprintf(stderr, "mirelune-launcher: cannot open the display\n");
    exitCode_ = 1;
    return;
  }
  gamewnd::CRidiziDlg dlg;
  dlg.DoModal();
}

int CRidiziApp::ExitInstance() {
  return exitCode_;
}

}  // namespace app
