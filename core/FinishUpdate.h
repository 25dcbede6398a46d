#pragma once
#include <string>

namespace app {

// Finish-update mode: keeps the installed build as a backup beside it,
// copies the running executable over `installedPath`, logs the result and, on
// success, starts the installed executable and ends the process with exit
// code 0 (never returns then). Returns after a failed backup or copy, which
// is logged, and after a start that failed (the backup is then put back);
// the caller goes on in normal mode.
void RunFinishUpdate(const std::string& installedPath);

}  // namespace app
