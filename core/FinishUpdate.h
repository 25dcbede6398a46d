#pragma once
#include <string>

namespace app {

// Finish-update mode: copies the running executable over `installedPath`,
// logs the result and, on success, starts the installed executable and ends
// the process with exit code 0 (never returns then). Returns after a failed
// copy, which is logged; the caller goes on in normal mode.
void RunFinishUpdate(const std::string& installedPath);

}  // namespace app
