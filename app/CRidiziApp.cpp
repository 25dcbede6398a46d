#include "app/CRidiziApp.h"

#include <cstdio>

#include "core/FinishUpdate.h"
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

void CRidiziApp::RunNormalMode() {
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
