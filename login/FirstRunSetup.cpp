#include "login/FirstRunSetup.h"

#include <glib.h>
#include <sys/stat.h>

#include "core/FileOps.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/Trash.h"
#include "login/AutostartEntry.h"
#include "login/CreateShortcut.h"
#include "login/InstallLayout.h"
#include "login/LauncherIcon.h"
#include "login/UnpackDefaultFiles.h"

namespace login {
namespace {

void CreateFolderIfMissing(const std::string& folder) {
  if (!platform::PathExists(folder)) ::mkdir(folder.c_str(), 0755);
}

void WriteEntries(const InstallLayout& layout, const std::string& installed) {
  // The desktop entry is only put back when it is gone: the player may have
  // edited or moved it, and a renamed copy does not count.
  if (!platform::PathExists(layout.DesktopEntryPath())) {
    if (CreateShortcut(installed, "1", layout.desktopFolder, layout.desktopEntryName, false)) {
      platform::MarkTrusted(layout.DesktopEntryPath());
    }
  }
  // The menu entries are ours and are rewritten on every start.
  g_mkdir_with_parents(layout.programsFolder.c_str(), 0755);
  CreateFolderIfMissing(layout.platformMenuFolder);
  CreateFolderIfMissing(layout.gameMenuFolder);
  CreateShortcut(installed, "1", layout.gameMenuFolder, layout.gameEntryName, false);
  CreateShortcut(installed, "-u", layout.gameMenuFolder, layout.uninstallEntryName, true);
}

}  // namespace

bool InstalledCopyIsOutdated(const std::string& installedVersion, const std::string& runningVersion) {
  const long long installed = VersionNumber(installedVersion);
  return installed == 0 || installed < VersionNumber(runningVersion);
}

void RunFirstRunSetup() {
  const InstallLayout layout = InstallLayout::Current();
  const std::string running = platform::GetModuleFileName();

  // A fresh account may not have ~/.local/share yet; it is private by custom.
  const std::string appData = app::GetAppDataFolder();
  if (!platform::PathExists(appData)) g_mkdir_with_parents(appData.c_str(), 0700);
  CreateFolderIfMissing(appData + "/" + app::LoadString(app::IDS_PLATFORM_FOLDER));
  CreateFolderIfMissing(layout.dataFolder);

  UnpackDefaultFiles(layout.dataFolder);
  WriteLauncherIcon(layout.resFolder);

  if (running.empty()) return;  // without our own path there is nothing to install
  const std::string installed = layout.dataFolder + "/" + platform::FileNameOf(running);
  // On a first run the entries are written before the copy exists; they
  // point at the place where it is put next.
  WriteEntries(layout, installed);
  // The setting may have changed since the last start, by hand or by a
  // copy installed elsewhere.
  SyncAutostartEntry(app::ReadSettingFlag("Setting", "autostart"), installed);

  if (InstalledCopyIsOutdated(app::GetFileVersionText(installed), app::GetFileVersionText(running))) {
    platform::CopyFileReplace(running, installed);
  }
}

}  // namespace login
