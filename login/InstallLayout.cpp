/*
 * Computes the install layout from the string table and the user's folders. The data folder sits
 * under the app-data folder, with "res" inside it. Entry names are built from loaded names plus
 * the .desktop extension, and the game's menu folder is nested inside the platform's.
 */
#include "login/InstallLayout.h"

#include "core/Paths.h"
#include "core/SpecialFolders.h"
#include "core/StringTable.h"

namespace login {

InstallLayout InstallLayout::Current() {
  using app::LoadString;
  const std::string game = LoadString(app::IDS_GAME_NAME);
  InstallLayout l;
  l.dataFolder = app::GetAppDataFolder() + "/" + LoadString(app::IDS_PLATFORM_FOLDER) + "/" +
                 LoadString(app::IDS_GAME_KEY);
  l.resFolder = l.dataFolder + "/res";
  l.desktopFolder = platform::DesktopFolder();
  l.desktopEntryName = LoadString(app::IDS_PLATFORM_DESKTOP) + "《" + game + "》" + kEntryExtension;
  l.programsFolder = platform::ProgramsFolder();
  l.platformMenuFolder = l.programsFolder + "/" + LoadString(app::IDS_PLATFORM_NAME);
  l.gameMenuFolder = l.platformMenuFolder + "/" + game;
  l.gameEntryName = game + kEntryExtension;
  l.uninstallEntryName = LoadString(app::IDS_UNINSTALL_NAME) + kEntryExtension;
  return l;
}

}  // namespace login
