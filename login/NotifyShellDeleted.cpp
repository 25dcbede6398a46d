/*
 * Cuts the path at its last "/", e.g. "/a/b" becomes "/a".
 */
#include "login/NotifyShellDeleted.h"

namespace login {

void NotifyShellDeleted(std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return;
  path.resize(slash);
}

}  // namespace login
