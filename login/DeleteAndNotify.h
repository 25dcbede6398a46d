#pragma once
#include <string>

namespace login {

// ShellDelete, and NotifyShellDeleted when it succeeded (the text then names
// the parent folder). On failure the text is left unchanged.
bool DeleteAndNotify(std::string& path);

}  // namespace login
