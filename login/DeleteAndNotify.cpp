/*
 * Deletes a path and sends the deletion notice only after the delete succeeds.
 */
#include "login/DeleteAndNotify.h"

#include "login/NotifyShellDeleted.h"
#include "login/ShellDelete.h"

namespace login {

bool DeleteAndNotify(std::string& path) {
  if (!ShellDelete(path)) return false;
  NotifyShellDeleted(path);
  return true;
}

}  // namespace login
