#pragma once
#include <string>

namespace login {

// Moves a file or a whole folder tree to the trash, without questions and
// without progress. True when it was moved; a missing path, or a file system
// without a trash, is a failure (nothing is ever deleted for good); its
// reason goes to the launcher log.
bool ShellDelete(const std::string& path);

}  // namespace login
