#include "login/FirstRunSetup.h"

#include <glib.h>
#include <sys/stat.h>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/Trash.h"
#include "core/VersionOrder.h"
#include "login/AutostartEntry.h"
#include "login/CreateShortcut.h"
#include "login/LauncherIcon.h"
#include "login/UnpackDefaultFiles.h"

namespace login {
namespace {

using app::InstallLayout;

void CreateFolderIfMissing(const std::string& folder) {
  if (!platform::PathExists(folder)) ::mkdir(folder.c_str(), 0755);
}

// The desktop entry is only put back when it is gone: the player may have
// edited or moved it, and a renamed copy does not count.
void WriteDesktopEntry(const InstallLayout& layout, const std::string& target, const std::string& icon) {
  if (platform::PathExists(layout.DesktopEntryPath())) return;
  if (CreateShortcutWithIcon(target, "1", layout.desktopFolder, layout.desktopEntryName, icon)) {
    platform::MarkTrusted(layout.DesktopEntryPath());
  }
}

void WriteEntries(const InstallLayout& layout, const std::string& installed) {
  WriteDesktopEntry(layout, installed, LauncherIconPath(layout.resFolder));
  // The menu entries are ours and are rewritten on every start.
  g_mkdir_with_parents(layout.programsFolder.c_str(), 0755);
  CreateFolderIfMissing(layout.platformMenuFolder);
  CreateFolderIfMissing(layout.gameMenuFolder);
  CreateShortcut(installed, "1", layout.gameMenuFolder, layout.gameEntryName, false);
  CreateShortcut(installed, "-u", layout.gameMenuFolder, layout.uninstallEntryName, true);
}

}  // namespace

bool InstalledCopyIsOutdated(const std::string& installedVersion, const std::string& runningVersion) {
  return app::IsUnversioned(installedVersion) || app::CompareVersions(installedVersion, runningVersion) < 0;
}

void RunFirstRunSetup() {
  const InstallLayout& layout = InstallLayout::Current();
  const std::string running = platform::GetModuleFileName();

  // A fresh account may not have ~/.local/share yet; it is private by custom.
  if (!platform::PathExists(layout.appDataFolder)) g_mkdir_with_parents(layout.appDataFolder.c_str(), 0700);
  CreateFolderIfMissing(layout.platformFolder);
  CreateFolderIfMissing(layout.dataFolder);

  UnpackDefaultFiles(layout.dataFolder);
  WriteLauncherIcon(layout.resFolder);

  if (running.empty()) return;  // without our own path there is nothing to install
  if (app::IsPackagedExecutable(running)) {
    // The package manager installed this copy and keeps it up to date, and
    // the package's menu entry starts it: no copy, no menu or uninstall
    // entries. The player's desktop and autostart entries start the packaged
    // program.
    WriteDesktopEntry(layout, running, kLauncherIconName);
    SyncAutostartEntry(app::ReadSettingFlag("Setting", "autostart"), running, kLauncherIconName);
    return;
  }
  const std::string installed = layout.InstalledProgram(running);
  // On a first run the entries are written before the copy exists; they
  // point at the place where it is put next.
  WriteEntries(layout, installed);
  // The setting may have changed since the last start, by hand or by a
  // copy installed elsewhere.
  SyncAutostartEntry(app::ReadSettingFlag("Setting", "autostart"), installed,
                     LauncherIconPath(layout.resFolder));

  if (InstalledCopyIsOutdated(app::GetFileVersionText(installed), app::GetFileVersionText(running))) {
    platform::CopyFileReplace(running, installed);
  }
}

}  // namespace login
