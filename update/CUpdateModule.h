#pragma once
// One version check and the download that may follow it. All it leaves
// behind is on disk: the log lines, the cache folder and the downloaded build.
// The steps may run on a worker thread; Cancel() may come from any thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "core/HttpClient.h"
#include "update/DownloadValidators.h"

namespace update {

// How long the requests may take. A server that accepts and then stops
// answering must never hold the launcher: the check is bounded as a whole,
// a download may take as long as it keeps moving.
struct TransferLimits {
  TransferLimits() {
    check.connectTimeoutMs = 5000;
    check.totalTimeoutMs = 10000;
    download.connectTimeoutMs = 30000;
    download.minBytes = 1024;  // less than 1 KiB in 30 s ends it
    download.minBytesSeconds = 30;
    signature.connectTimeoutMs = 30000;
    signature.totalTimeoutMs = 30000;
  }
  platform::HttpOptions check;
  platform::HttpOptions download;
  platform::HttpOptions signature;
};

class CUpdateModule {
 public:
  // Downloads to the install layout's download file and replaces the
  // layout's installed program. Creates the cache folder when missing and
  // deletes a build left there by an earlier run.
  CUpdateModule();
  virtual ~CUpdateModule() = default;
  CUpdateModule(const CUpdateModule&) = delete;
  CUpdateModule& operator=(const CUpdateModule&) = delete;

  // Asks the version service; true when it names a newer build, whose address
  // is then in downloadAddress().
  bool CheckVersion(const std::string& baseAddress, const std::string& requestPath,
                    const std::string& version);

  // The version service's answer to versionAddress() (at most 4 KiB, trailing
  // blanks and line ends trimmed), empty on any failure.
  std::string FetchVersionAnswer();

  // Downloads the build to downloadPath(), checks its size, its signature,
  // its kind and its version, and hands over to it. Returns false when the
  // update did not complete; then nothing was started.
  bool DownloadUpdate(const std::string& address);

  // Starts `newBuild` in finish-update mode for `installedPath` and ends the
  // process with exit code 0. Returns (false, logged) only when the build
  // could not be started: the download is then removed and the launcher
  // carries on.
  virtual bool StartUpdatedBuild(const std::string& newBuild, const std::string& installedPath);

  // Stops a running check or download from any thread and removes the
  // download file; the steps then return false.
  void Cancel();
  bool cancelled() const { return cancelled_; }

  // Told the received and announced size as the download goes (on the
  // thread that downloads).
  void SetProgressListener(std::function<void(long long received, long long total)> listener) {
    progress_ = std::move(listener);
  }

  void SetTransferLimits(const TransferLimits& limits) { limits_ = limits; }
  // The key downloads must be signed with; the build's own unless a test
  // puts another in.
  void SetPublicKey(std::string pem) { publicKeyPem_ = std::move(pem); }
  // The version the download must be newer than; the running build's.
  void SetRunningVersion(std::string version) { runningVersion_ = std::move(version); }

  const std::string& versionAddress() const { return versionAddress_; }
  const std::string& downloadPath() const { return downloadPath_; }
  const std::string& installedPath() const { return installedPath_; }
  const std::string& downloadAddress() const { return downloadAddress_; }

 private:
  friend class DownloadFile;
  // The signature is read no further than one byte past its 64.
  static constexpr size_t kSignatureReadLimit = 65;
  DetachedSignature FetchSignature(const std::string& address);
  platform::HttpOptions WithCancel(platform::HttpOptions options, bool reportProgress) const;
  void RemoveDownload();

  std::string versionAddress_;
  std::string downloadPath_;
  std::string installedPath_;
  std::string downloadAddress_;
  TransferLimits limits_;
  std::string publicKeyPem_;
  std::string runningVersion_;
  std::function<void(long long, long long)> progress_;
  std::atomic<bool> cancelled_{false};
  // Guards creating and removing the download file, so a cancel from the UI
  // never races the download into leaving a file behind.
  std::mutex fileMutex_;
  bool fileCreated_ = false;
};

// "%s/%s%s" of the base address, the request path and the version text.
std::string FormatVersionAddress(const std::string& baseAddress, const std::string& requestPath,
                                 const std::string& version);

}  // namespace update
