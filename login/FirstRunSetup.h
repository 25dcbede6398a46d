#pragma once
// Installs the launcher for the current user, without an installer, and
// repairs the installation on every later start.
#include <string>

#include "core/Paths.h"

namespace login {

// Makes sure that the data folder exists and holds the default files, that
// the desktop entry (only when missing) and the two menu entries point at the
// installed copy, that the autostart entry is there exactly when the setting
// "autostart" is on, and that the installed copy is at least as new as the
// running executable. Every step is idempotent; failures are ignored and the
// remaining steps still run. A packaged executable (app::IsPackagedExecutable)
// gets the data folder, the default files, a desktop entry that starts it by
// its themed icon and the autostart entry as set, nothing more: it has no
// per-user copy, and its menu entry is the package's.
void RunFirstRunSetup();

// True when the installed copy must be replaced by the running executable:
// it has no version above 0 (missing, no version note) or an older one, part
// by part (app::CompareVersions).
bool InstalledCopyIsOutdated(const std::string& installedVersion, const std::string& runningVersion);

}  // namespace login
