#include "app/CRidiziApp.h"

#include <cstdio>
#include <cstring>

#include "browser/BrowserSession.h"
#include "core/FinishUpdate.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "core/UpdateTrial.h"
#include "gamewnd/CRidiziDlg.h"
#include "login/UninstallFirstStage.h"
#include "login/UninstallPrompt.h"
#include "login/UninstallSecondStage.h"
#include "platform/GraphicsProbe.h"
#include "platform/GuiProcess.h"

namespace app {

int CRidiziApp::Run(int argc, char** argv) {
  InitInstance(argc, argv);
  return ExitInstance();
}

void CRidiziApp::InitInstance(int argc, char** argv) {
  args_.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine cl = CommandLine::FromArgv(argc, argv);
  const Mode mode = ChooseMode(cl);
  // Help and version are for terminals and scripts: no display is opened.
  if (mode == Mode::Help || mode == Mode::Version) {
    PrintInfo(mode);
    return;
  }

  // The windowing stack comes up first in every other mode. Finish-update
  // needs no window, so a missing display only matters to the modes that
  // show one.
  int gtkArgc = 1;
  char** gtkArgv = argv;
  guiReady_ = platform::InitGuiProcess(&gtkArgc, &gtkArgv);

  switch (mode) {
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
    case Mode::Help:
    case Mode::Version:
      RunNormalMode();
      return;
  }
}

void CRidiziApp::PrintInfo(Mode mode) {
  // The version is the running build's own note, the number the setup and
  // the self-update compare.
  const std::string version = RunningVersionText();
  if (mode == Mode::Version) {
    std::printf("mirelune-launcher %s\n", version.c_str());
  } else {
    std::printf(
        "Usage: mirelune-launcher [--help | --version | -u]\n"
        "\n"
        "%s %s: plays Mirelune on Vex in a window of its own.\n"
        "Without arguments it shows the platform's login page, then the game.\n"
        "\n"
        "  -u          uninstall the copy in your home folder (asks first)\n"
        "  --help      show this text and exit\n"
        "  --version   show the version and exit\n"
        "\n"
        "The launcher starts itself with \"-d PATH\" (finishing an update) and\n"
        "\"-u PATH\" (the second step of the uninstall).\n"
        "VEX_PLATFORM_URL in the environment overrides the services' address.\n",
        LoadString(IDS_PRODUCT_NAME).c_str(), version.c_str());
  }
  exitCode_ = std::fflush(stdout) == 0 ? 0 : 1;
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
  // A logout (SIGTERM) closes the windows and ends this run with exit code 0.
  platform::EndModalRunsOnSignals();
  // What the web views share (sites, popups, downloads, crash question, web
  // process); made before the main window, which hands it on, and outlives it.
  browser::BrowserSession session(platform::ChooseRenderingForThisMachine());
  gamewnd::CRidiziDlg dlg(session);
  dlg.DoModal();
}

int CRidiziApp::ExitInstance() {
  return exitCode_;
}

}  // namespace app
