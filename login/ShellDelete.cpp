/*
 * Moves a path to the trash; on failure it logs the reason and returns false.
 */
#include "login/ShellDelete.h"

#include "core/Log.h"
#include "core/Trash.h"

namespace login {

bool ShellDelete(const std::string& path) {
  std::string error;
  if (platform::MoveToTrash(path, &error)) return true;
  app::WriteLog("Move to trash failed:" + path + ": " + error);
  return false;
}

}  // namespace login
