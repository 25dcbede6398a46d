#pragma once
// The question the first uninstall stage asks, in the launcher's message box.
#include <string>

namespace login {

// Runs the launcher's skinned message box modally with the caption and
// text; 1 for OK, 2 for Cancel. Without a display nobody can confirm, so the answer is Cancel.
int AskUninstallConfirmation(const std::string& caption, const std::string& text);

}  // namespace login
