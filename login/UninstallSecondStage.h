#pragma once
// Second uninstall stage, run by the copy in the cache folder: removes what
// the first-run setup created. Removed entries and the "res" folder go to the
// trash, so the player can still get them back.
#include <string>

namespace login {

// `installedPath` is the installed executable, as the first stage passed it.
// Trashes the desktop entry and both menu entries, deletes the executable,
// trashes its "res" folder and the menu folders once they are empty. The
// "res" folder is only touched when the executable's folder is the
// launcher's own data folder: a stray path must not cost a stranger the
// "res" folder beside it.
void RunUninstallSecondStage(const std::string& installedPath);

// True when `folder` is the launcher's data folder (compared after resolving
// links, "." and "..", and doubled or trailing separators).
bool IsLauncherDataFolder(const std::string& folder);

}  // namespace login
