#pragma once
// Every place the launcher keeps something: its data folder and what lies in
// it, the per-user copy of the program, the download and uninstall copies,
// WebKit's folders and the desktop and menu entries. Everything else asks
// this one object, so that the first-run setup, the uninstall, the update,
// the log, the settings and the cache cleaner all agree on one folder.
#include <string>

namespace app {

// The file name of a desktop entry ("Name.desktop"), the counterpart of a
// shell link file "Name.lnk".
inline constexpr const char* kEntryExtension = ".desktop";

struct InstallLayout {
  // Folders carry no trailing "/".
  std::string appDataFolder;         // $XDG_DATA_HOME (default ~/.local/share)
  std::string platformFolder;        // appDataFolder + "/Vex"
  std::string dataFolder;            // platformFolder + "/mrln"
  std::string resFolder;             // dataFolder + "/res"
  std::string settingsFile;          // dataFolder + "/res//systemset.ini"
  std::string logFile;               // resFolder + "/update.log"
  std::string cacheFolder;           // appDataFolder + "/cache"
  std::string downloadFile;          // cacheFolder + "/mrlntmp": a downloaded build
  std::string uninstallCopy;         // cacheFolder + "/mrlntmpu": the uninstall's second stage
  std::string webCacheBelowAppData;  // "Vex/mrln/webcache": WebKit's disk cache
  std::string webCacheFolder;        // appDataFolder + "/" + webCacheBelowAppData
  std::string webDataFolder;         // dataFolder + "/webdata": cookies and page storage
  std::string desktopFolder;         // the user's desktop
  std::string desktopEntryName;      // "Vex《Mirelune》.desktop"
  std::string programsFolder;        // $XDG_DATA_HOME/applications
  std::string platformMenuFolder;    // programsFolder + "/Vex"
  std::string gameMenuFolder;        // platformMenuFolder + "/Mirelune"
  std::string gameEntryName;         // "Mirelune.desktop"
  std::string uninstallEntryName;    // "卸载-Mirelune.desktop"
  std::string autostartEntry;        // $XDG_CONFIG_HOME/autostart/mirelune-launcher.desktop

  // The per-user copy of a program: the data folder + its file name.
  std::string InstalledProgram(const std::string& program) const;
  std::string DesktopEntryPath() const { return desktopFolder + "/" + desktopEntryName; }
  std::string GameEntryPath() const { return gameMenuFolder + "/" + gameEntryName; }
  std::string UninstallEntryPath() const { return gameMenuFolder + "/" + uninstallEntryName; }

  // Worked out from the string table and the user's folders.
  static InstallLayout For(const std::string& appDataFolder, const std::string& configFolder,
                           const std::string& desktopFolder, const std::string& programsFolder);

  // The layout of this process: worked out on the first call and kept
  // unchanged after it. GLib reads $XDG_DATA_HOME, $XDG_CONFIG_HOME and $HOME
  // once per process anyway, so a later change of the environment could move
  // only some of the paths; keeping all of them keeps the log, the settings,
  // the update and the uninstall pointed at one folder for the life of the
  // process. No folder is created here.
  static const InstallLayout& Current();
};

}  // namespace app
