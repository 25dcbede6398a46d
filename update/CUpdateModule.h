#pragma once
// One version check and the download that may follow it. Lives only while
// `CheckForUpdate` runs; all it leaves behind is on disk: the log lines, the
// cache folder and the downloaded build.
#include <string>

#include "core/HttpClient.h"

namespace update {

// How long the two requests may take. Both run while the login window waits,
// so neither may hang on a server that stops answering: the check is short
// and bounded as a whole; a download may take as long as it keeps moving.
struct TransferLimits {
  platform::HttpOptions check{
      .connectTimeoutMs = 5000, .totalTimeoutMs = 30000, .lowSpeedBytes = 1, .lowSpeedSeconds = 10};
  platform::HttpOptions download{
      .connectTimeoutMs = 30000, .totalTimeoutMs = 0, .lowSpeedBytes = 1, .lowSpeedSeconds = 30};
};

class CUpdateModule {
 public:
  // `tempFileName` ("/mrlntmp") is appended to the cache folder; `subFolder`
  // ("/Vex/mrln/") is the launcher's folder below the application-data
  // folder. Creates the cache folder when missing and deletes a build left
  // there by an earlier run.
  CUpdateModule(const std::string& tempFileName, const std::string& subFolder);
  virtual ~CUpdateModule() = default;
  CUpdateModule(const CUpdateModule&) = delete;
  CUpdateModule& operator=(const CUpdateModule&) = delete;

  // Asks the version service; true when it names a newer build, whose address
  // is then in downloadAddress().
  bool CheckVersion(const std::string& baseAddress, const std::string& requestPath,
                    const std::string& version);

  // The version service's answer to versionAddress(), empty on any failure.
  std::string FetchVersionAnswer();

  // Downloads the build to downloadPath() and, when every announced byte has
  // arrived, hands over to it (the process ends). Returns only when the
  // update did not complete.
  void DownloadUpdate(const std::string& address);

  // Starts `newBuild` in finish-update mode for `installedPath` and ends the
  // process with exit code 0, whether or not the start succeeded.
  virtual void StartUpdatedBuild(const std::string& newBuild, const std::string& installedPath);

  void SetTransferLimits(const TransferLimits& limits) { limits_ = limits; }

  const std::string& versionAddress() const { return versionAddress_; }
  const std::string& downloadPath() const { return downloadPath_; }
  const std::string& installedPath() const { return installedPath_; }
  const std::string& subFolder() const { return subFolder_; }
  const std::string& downloadAddress() const { return downloadAddress_; }

 private:
  std::string versionAddress_;
  std::string downloadPath_;
  std::string installedPath_;
  std::string subFolder_;
  std::string downloadAddress_;
  TransferLimits limits_;
};

// "%s/%s%s" of the base address, the request path and the version text.
std::string FormatVersionAddress(const std::string& baseAddress, const std::string& requestPath,
                                 const std::string& version);

}  // namespace update
