/*
 * Asks the player to confirm the uninstall. Unless the answer is Cancel, it copies the running
 * executable into the cache folder and starts that copy detached, passing the original path.
 */
#include "login/UninstallFirstStage.h"

#include <sys/stat.h>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Process.h"
#include "core/StringTable.h"

namespace login {

std::string UninstallQuestion() {
  return "您是否确认卸载《" + app::LoadString(app::IDS_GAME_NAME) + "》？";
}

void RunUninstallFirstStage(const UninstallPrompt& prompt) {
  // A missing prompt counts as Cancel; any answer other than 2 goes ahead.
  if (!prompt || prompt(kUninstallCaption, UninstallQuestion()) == kPromptCancel) return;
  const std::string running = platform::GetModuleFileName();
  const app::InstallLayout& layout = app::InstallLayout::Current();
  if (!platform::PathExists(layout.cacheFolder)) ::mkdir(layout.cacheFolder.c_str(), 0755);
  const std::string& copy = layout.uninstallCopy;
  platform::CopyFileReplace(running, copy);
  // Read back by the copy as the command line "-u <path>".
  platform::SpawnDetached(copy, {"-u", running});
}

}  // namespace login
