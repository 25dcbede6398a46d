#include "core/FinishUpdate.h"

#include <cstdio>
#include <exception>

#include "core/Digest.h"
#include "core/FileOps.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Text.h"

namespace app {

namespace {

void CopyLogAndStart(const std::string& installedPath) {
  const std::string self = platform::GetModuleFileName();
  // The copy goes through a temporary file renamed over the target, so a
  // failure never leaves a half-written launcher behind.
  const int err = self.empty() ? ENOENT : platform::CopyFileReplace(self, installedPath);
  if (err != 0) {
    char line[64];
    std::snprintf(line, sizeof line, "Update failure.Error Code:%ld", static_cast<long>(err));
    WriteLog(line);
    WriteLog("=====================");
    return;
  }
  std::string md5;
  GetFileMd5(installedPath, md5);
  WriteLog("Finish download,current file md5=" + md5);
  WriteLog("Update success.Current Version:" + GetFileVersionText(installedPath));
  WriteLog("=====================");
  platform::SpawnDetached(installedPath, {});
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
