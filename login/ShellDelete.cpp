#include "login/ShellDelete.h"

#include "core/Trash.h"

namespace login {

bool ShellDelete(const std::string& path) {
  return platform::MoveToTrash(path);
}

}  // namespace login
