/*
 * Builds the launcher's set of paths from string-table names and the user's folders, and keeps one
 * copy per process. For joins each path onto the one above it, so the res folder, settings, log
 * and webdata follow dataFolder when its parts change. Current calls For once, inside a
 * function-local static, passing GLib's data and config folders and the platform's desktop and
 * programs folders.
 */
#include "core/InstallLayout.h"

#include <glib.h>

#include "core/FileOps.h"
#include "core/SpecialFolders.h"
#include "core/StringTable.h"

namespace app {

std::string InstallLayout::InstalledProgram(const std::string& program) const {
  return dataFolder + "/" + platform::FileNameOf(program);
}

InstallLayout InstallLayout::For(const std::string& appDataFolder, const std::string& configFolder,
                                 const std::string& desktopFolder, const std::string& programsFolder) {
  const std::string game = LoadString(IDS_GAME_NAME);
  // Shared by dataFolder and webCacheBelowAppData, so the data folder and WebKit's cache stay
  // under the same two names.
  const std::string below = LoadString(IDS_PLATFORM_FOLDER) + "/" + LoadString(IDS_GAME_KEY);
  InstallLayout l;
  l.appDataFolder = appDataFolder;
  l.platformFolder = appDataFolder + "/" + LoadString(IDS_PLATFORM_FOLDER);
  l.dataFolder = appDataFolder + "/" + below;
  l.resFolder = l.dataFolder + "/res";
  l.settingsFile = l.dataFolder + "/" + LoadString(IDS_SETTINGS_FILE);
  l.logFile = l.resFolder + "/update.log";
  l.cacheFolder = appDataFolder + "/cache";
  l.downloadFile = l.cacheFolder + LoadString(IDS_UPDATE_TEMP_NAME);
  l.uninstallCopy = appDataFolder + LoadString(IDS_UNINSTALL_COPY);
  l.webCacheBelowAppData = below + "/webcache";
  l.webCacheFolder = appDataFolder + "/" + l.webCacheBelowAppData;
  l.webDataFolder = l.dataFolder + "/webdata";
  l.desktopFolder = desktopFolder;
  // Platform name, then the game name in 《》, then ".desktop".
  l.desktopEntryName = LoadString(IDS_PLATFORM_DESKTOP) + "《" + game + "》" + kEntryExtension;
  l.programsFolder = programsFolder;
  l.platformMenuFolder = programsFolder + "/" + LoadString(IDS_PLATFORM_NAME);
  l.gameMenuFolder = l.platformMenuFolder + "/" + game;
  l.gameEntryName = game + kEntryExtension;
  l.uninstallEntryName = LoadString(IDS_UNINSTALL_NAME) + kEntryExtension;
  l.autostartEntry = configFolder + "/autostart/mirelune-launcher.desktop";
  return l;
}

const InstallLayout& InstallLayout::Current() {
  // C++ runs a function-local static's initializer once, even when several threads make the first
  // call together.
  static const InstallLayout layout = [] {
    // Trailing slashes are trimmed so joins with "/" give single separators:
    // "/home/u/.local/share/" becomes "/home/u/.local/share". The size > 1 test leaves a bare "/"
    // whole.
    std::string appData = g_get_user_data_dir();
    while (appData.size() > 1 && appData.back() == '/') appData.pop_back();
    return For(appData, g_get_user_config_dir(), platform::DesktopFolder(), platform::ProgramsFolder());
  }();
  return layout;
}

}  // namespace app
