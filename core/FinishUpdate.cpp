#include "core/FinishUpdate.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/Digest.h"
#include "core/FileOps.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/UpdateTrial.h"

namespace app {

namespace {

void LogFailure(int err) {
  char line[64];
  std::snprintf(line, sizeof line, "Update failure.Error Code:%ld", static_cast<long>(err));
  WriteLog(line);
  WriteLog("=====================");
}

void CopyLogAndStart(const std::string& installedPath) {
  const std::string self = platform::GetModuleFileName();
  // The build being replaced stays beside the new one until the new one has
  // shown its login window; without that safety the copy does not happen.
  int err = self.empty() ? ENOENT : 0;
  if (err == 0 && !KeepBackup(installedPath, &err)) {
    LogFailure(err);
    return;
  }
  // The copy goes through a temporary file renamed over the target, so a
  // failure never leaves a half-written launcher behind.
  if (err == 0) err = platform::CopyFileReplace(self, installedPath);
  if (err != 0) {
    ::unlink(BackupPathOf(installedPath).c_str());
    LogFailure(err);
    return;
  }
  const bool onTrial = platform::PathExists(BackupPathOf(installedPath));
  if (onTrial) MarkTrial(installedPath);
  std::string md5;
  GetFileMd5(installedPath, md5);
  WriteLog("Finish download,current file md5=" + md5);
  WriteLog("Update success.Current Version:" + GetFileVersionText(installedPath));
  WriteLog("=====================");
  int spawnError = 0;
  if (!platform::SpawnDetached(installedPath, {}, &spawnError)) {
    // A build that cannot even start must not stay in place.
    if (onTrial)
      RestoreBackup(installedPath,
                    std::string("the new build did not start (") + std::strerror(spawnError) + ")");
    return;
  }
  platform::ExitProcessNow(0);
}

}  // namespace

void RunFinishUpdate(const std::string& installedPath) {
  try {
    CopyLogAndStart(installedPath);
  } catch (const std::exception& e) {
    // Anything thrown on the way (out of memory, for one) is logged with its
    // message and the launcher goes on in normal mode.
    WriteLog("Try Commond -d Exception");
    WriteLog(CutToChars(e.what(), 255));
  }
}

}  // namespace app
