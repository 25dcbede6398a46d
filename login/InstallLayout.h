#pragma once
// Where the first-run setup puts the launcher's files and desktop entries,
// and so where the uninstall looks for them. Worked out from the string table
// and the user's folders each time, never cached.
#include <string>

namespace login {

struct InstallLayout {
  std::string dataFolder;          // $XDG_DATA_HOME/Vex/mrln (no trailing "/")
  std::string resFolder;           // dataFolder + "/res"
  std::string desktopFolder;       // the user's desktop
  std::string desktopEntryName;    // "Vex《Mirelune》.desktop"
  std::string programsFolder;      // $XDG_DATA_HOME/applications
  std::string platformMenuFolder;  // programsFolder + "/Vex"
  std::string gameMenuFolder;      // platformMenuFolder + "/Mirelune"
  std::string gameEntryName;       // "Mirelune.desktop"
  std::string uninstallEntryName;  // "卸载-Mirelune.desktop"

  std::string DesktopEntryPath() const { return desktopFolder + "/" + desktopEntryName; }
  std::string GameEntryPath() const { return gameMenuFolder + "/" + gameEntryName; }
  std::string UninstallEntryPath() const { return gameMenuFolder + "/" + uninstallEntryName; }

  static InstallLayout Current();
};

// The file name of a desktop entry ("Name.desktop"), the counterpart of a
// shell link file "Name.lnk".
inline constexpr const char* kEntryExtension = ".desktop";

}  // namespace login
