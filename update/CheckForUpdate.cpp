#include "update/CheckForUpdate.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "update/CUpdateModule.h"

namespace update {
namespace {

// The log only ever grows; a check starts it afresh once it passes 10 MiB.
constexpr std::uintmax_t kLogSizeLimit = 10 * 1024 * 1024;

void DeleteOversizedLog() {
  std::error_code ec;
  const std::string log = app::LogFilePath();
  const auto size = std::filesystem::file_size(log, ec);
  if (!ec && size > kLogSizeLimit) std::filesystem::remove(log, ec);
}

}  // namespace

std::unique_ptr<CUpdateModule> MakeUpdateModule() {
  return std::make_unique<CUpdateModule>();
}

void RunUpdateCheck(CUpdateModule& module) {
  DeleteOversizedLog();
  const std::string self = platform::GetModuleFileName();
  if (app::IsPackagedExecutable(self)) {
    // Its package manager updates it; a copy over it would fail anyway.
    app::WriteLog("Update check skipped:" + self + " is updated by the package manager");
    return;
  }
  const std::string base = app::LoadString(app::IDS_VERSION_SERVICE);
  const std::string request = app::LoadString(app::IDS_VERSION_REQUEST);
  const std::string version = app::GetFileVersionText(self);
  app::WriteLog(FormatVersionAddress(base, request, version));
  if (module.CheckVersion(base, request, version)) module.DownloadUpdate(module.downloadAddress());
}

}  // namespace update
