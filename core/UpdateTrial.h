#pragma once
// Never without a launcher: the build that an update replaces is kept beside
// the installed copy until the new build has shown its login window once.
// A new build that ends before that is replaced by the kept one at the next
// start.
//
//   finish-update:  KeepBackup(installed) → copy over it → MarkTrial(installed)
//   normal start:   StartTrial(installed)   (may roll back and start the old build)
//   login window:   ConfirmUpdatedBuild(installed)
#include <string>

namespace app {

// The backup and the trial marker beside the installed copy.
std::string BackupPathOf(const std::string& installedPath);
std::string TrialMarkerPathOf(const std::string& installedPath);

// Keeps the installed build as the backup (a hard link, else a copy). True
// when there is nothing to keep or it was kept; false (errno value in
// *error) when it could not be kept, and then the update must not go on.
bool KeepBackup(const std::string& installedPath, int* error);

// Marks the freshly copied build as on trial: not yet started.
void MarkTrial(const std::string& installedPath);

// Puts the backup back over the installed copy and ends the trial; logs it.
// True when the backup was put back.
bool RestoreBackup(const std::string& installedPath, const std::string& why);

// Where a start of the installed copy stands with its trial.
enum class TrialStart {
  kNone,        // no update on trial
  kFirstStart,  // the new build's first start: it has until its login window
  kRolledBack,  // an earlier start ended before its login window: the backup is back
};

// Called at the start of normal mode by the installed copy.
TrialStart StartTrial(const std::string& installedPath);

// The new build has shown its login window: the backup and marker go.
void ConfirmUpdatedBuild(const std::string& installedPath);

// The installed copy's path when the running executable is it, else empty.
std::string RunningInstalledCopy();

}  // namespace app
