/*
 * Guards a self-update with two files beside the installed program: "<path>.previous", the old
 * build, and "<path>.trial", a state marker. KeepBackup runs before the new copy replaces the
 * program, and MarkTrial runs after it. On each start, StartTrial moves the marker from
 * "installed" to "started". A start that finds "started" means the last run never reached
 * ConfirmUpdatedBuild, so the backup is renamed back. Confirming deletes both files.
 */
#include "core/UpdateTrial.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkedText = "installed\n";  // copied, not yet started
constexpr const char* kStartedText = "started\n";   // started, login window not yet shown

std::string ReadMarker(const std::string& path) {
  return platform::ReadWholeFile(path).value_or("");
}

}  // namespace

std::string BackupPathOf(const std::string& installedPath) {
  return installedPath + ".previous";
}

std::string TrialMarkerPathOf(const std::string& installedPath) {
  return installedPath + ".trial";
}

bool KeepBackup(const std::string& installedPath, int* error) {
  *error = 0;
  // With nothing installed yet there is nothing to keep, which counts as success.
  if (!platform::PathExists(installedPath)) return true;
  // Any old backup is unlinked first because link fails on an existing name. Linking avoids a
  // copy; a full copy is made only when linking fails.
  const std::string backup = BackupPathOf(installedPath);
  ::unlink(backup.c_str());
  // A link keeps the old file as it is: the copy that replaces the installed
  // one is renamed over its name, never written into it.
  if (::link(installedPath.c_str(), backup.c_str()) == 0) return true;
  *error = platform::CopyFileReplace(installedPath, backup);
  return *error == 0;
}

void MarkTrial(const std::string& installedPath) {
  platform::WriteFileAtomic(TrialMarkerPathOf(installedPath), kMarkedText);
}

bool RestoreBackup(const std::string& installedPath, const std::string& why) {
  const std::string backup = BackupPathOf(installedPath);
  // rename puts the old build back under the installed name in one step.
  const bool restored = ::rename(backup.c_str(), installedPath.c_str()) == 0;
  // errno is saved before the unlink below can overwrite it.
  const int renameError = errno;
  ::unlink(TrialMarkerPathOf(installedPath).c_str());
  if (restored) {
    WriteLog("Update rollback:" + why + ", the previous build is back");
  } else {
    // The new build stays in place and runs on: the log is the only trace.
    WriteLog("Update rollback failed:" + why + ", " + backup + " could not replace " + installedPath + ": " +
             std::strerror(renameError));
  }
  return restored;
}

TrialStart StartTrial(const std::string& installedPath) {
  const std::string marker = TrialMarkerPathOf(installedPath);
  if (!platform::PathExists(marker)) return TrialStart::kNone;
  // Without a backup there is nothing to restore, so the marker is dropped.
  if (!platform::PathExists(BackupPathOf(installedPath))) {
    ::unlink(marker.c_str());  // nothing to go back to
    return TrialStart::kNone;
  }
  // Only the exact "installed" text counts as a first start. "started", an empty or unreadable
  // marker, or any other content leads to rollback.
  if (ReadMarker(marker) == kMarkedText) {
    platform::WriteFileAtomic(marker, kStartedText);
    return TrialStart::kFirstStart;
  }
  return RestoreBackup(installedPath, "the new build ended before its login window") ? TrialStart::kRolledBack
                                                                                     : TrialStart::kNone;
}

void ConfirmUpdatedBuild(const std::string& installedPath) {
  const std::string marker = TrialMarkerPathOf(installedPath);
  if (!platform::PathExists(marker)) return;
  ::unlink(BackupPathOf(installedPath).c_str());
  ::unlink(marker.c_str());
}

std::string RunningInstalledCopy() {
  const std::string self = platform::GetModuleFileName();
  if (self.empty()) return {};
  // fs::equivalent compares the files themselves, so a symlinked or differently spelled path still
  // matches. A missing file sets ec and gives an empty result.
  const std::string installed = InstallLayout::Current().InstalledProgram(self);
  std::error_code ec;
  return fs::equivalent(self, installed, ec) ? installed : std::string();
}

}  // namespace app
