#include "login/UninstallSecondStage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "login/AutostartEntry.h"
#include "login/DeleteAndNotify.h"

namespace login {
namespace {

std::string Canonical(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(path, ec);
  if (ec) return {};
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

void TrashFolderIfEmpty(std::string folder) {
  if (app::IsFolderEmpty(folder)) DeleteAndNotify(folder);
}

}  // namespace

bool IsLauncherDataFolder(const std::string& folder) {
  const std::string a = Canonical(folder);
  return !a.empty() && a == Canonical(app::InstallLayout::Current().dataFolder);
}

void RunUninstallSecondStage(const std::string& installedPath) {
  const app::InstallLayout& layout = app::InstallLayout::Current();

  // Each step runs whatever became of the one before; a failed step leaves
  // its reason in the log (DeleteAndNotify's own, or the lines below) until
  // the "res" folder, and the log with it, goes to the trash.
  std::string desktopEntry = layout.DesktopEntryPath();
  DeleteAndNotify(desktopEntry);
  std::string uninstallEntry = layout.UninstallEntryPath();
  DeleteAndNotify(uninstallEntry);
  std::string gameEntry = layout.GameEntryPath();
  DeleteAndNotify(gameEntry);
  // Nothing is left to start with the session.
  if (!RemoveAutostartEntry())
    app::WriteLog(std::string("Uninstall: autostart entry kept: ") + std::strerror(errno));

  // One attempt: the first stage may still be ending, which on this system
  // does not stand in the way of removing the file.
  if (platform::PathExists(installedPath) && ::unlink(installedPath.c_str()) != 0) {
    app::WriteLog("Uninstall: " + installedPath + " kept: " + std::strerror(errno));
  }

  const auto slash = installedPath.find_last_of('/');
  if (slash != std::string::npos) {
    const std::string folder = installedPath.substr(0, slash);
    if (IsLauncherDataFolder(folder.empty() ? "/" : folder)) {
      std::string res = folder + "/res";
      DeleteAndNotify(res);
    }
  }

  TrashFolderIfEmpty(layout.gameMenuFolder);
  TrashFolderIfEmpty(layout.platformMenuFolder);
}

}  // namespace login
