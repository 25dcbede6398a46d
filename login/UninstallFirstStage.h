#pragma once
// First uninstall stage, run by the installed launcher (the uninstall entry
// starts it with "-u"). A running program cannot remove itself, so after the
// player confirms, a copy in the cache folder is started to do the work.
#include <functional>
#include <string>

namespace login {

// Shows the question modally and answers like a message box: 1 (OK) or 2
// (Cancel, close button, Escape, or no way to ask).
using UninstallPrompt = std::function<int(const std::string& caption, const std::string& text)>;

inline constexpr int kPromptOk = 1;
inline constexpr int kPromptCancel = 2;

// Asks "您是否确认卸载《Mirelune》？" with the caption "卸载"; on anything but
// Cancel copies the running executable to $XDG_DATA_HOME/cache/mrlntmpu and
// starts that copy with the arguments "-u" and the running executable's path.
// Failures are not reported. Nothing is copied or started on Cancel.
void RunUninstallFirstStage(const UninstallPrompt& prompt);

// The question, formatted with the game name.
std::string UninstallQuestion();
inline constexpr const char* kUninstallCaption = "卸载";

}  // namespace login
