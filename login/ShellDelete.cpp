#include "login/ShellDelete.h"

#include "platform/Trash.h"

namespace login {

bool ShellDelete(const std::string& path) {
  return platform::MoveToTrash(path);
}

}  // namespace login
