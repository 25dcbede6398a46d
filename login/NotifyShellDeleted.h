#pragma once
#include <string>

namespace login {

// Tells the desktop that `path` is gone and that its parent folder changed.
// File managers watch their folders themselves, so nothing needs to be sent;
// what stays is the effect on the caller's text: it is cut at its last "/"
// and then names the parent folder. A text without "/" is left as it is.
void NotifyShellDeleted(std::string& path);

}  // namespace login
