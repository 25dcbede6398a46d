#include "update/CUpdateModule.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/Digest.h"
#include "core/FileOps.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/UniqueFd.h"
#include "update/VersionAnswer.h"

namespace update {
namespace {

void LogStatus(long status) {
  char line[64];
  std::snprintf(line, sizeof line, "Http QueryInfoStatusCode:%ld", status);
  app::WriteLog(line);
}

// Stands in for the class library's exception report: a fixed line, then the
// error's own text.
void LogException(const std::string& message) {
  app::WriteLog("Try Download File Exception");
  app::WriteLog(app::CutToChars(message, 255));
}

void LogNumber(const char* format, long long value) {
  char line[96];
  std::snprintf(line, sizeof line, format, value);
  app::WriteLog(line);
}

// The file a build is downloaded into, written chunk by chunk as it arrives.
class DownloadFile {
 public:
  explicit DownloadFile(const std::string& path) : path_(path) {}

  // Runs once the response headers are in. False stops the transfer: an
  // error status, or nothing to fetch because the file already has the
  // announced size (a missing Content-Length counts as 0, which an empty
  // file matches).
  bool Begin(long status, std::optional<long long> contentLength) {
    begun_ = true;
    LogStatus(status);
    if (status > 399) return Stop();
    total_ = contentLength.value_or(0);
    LogNumber("Content length:%lld", total_);
    // Existing bytes are kept and appended to; the constructor has removed
    // any earlier file, so this normally starts empty.
    file_ = platform::UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    struct stat st {};
    if (!file_.valid() || ::fstat(file_.get(), &st) != 0) {
      error_ = std::strerror(errno);
      return Stop();
    }
    existing_ = st.st_size;
    if (existing_ == total_) {
      app::WriteLog("ERROR!Before download dwFileSize == dwToatlSize,exit");
      return Stop();
    }
    return true;
  }

  bool Write(std::string_view chunk) {
    if (!platform::WriteAll(file_.get(), chunk.data(), chunk.size())) {
      error_ = std::strerror(errno);  // a full disk, for one
      return false;
    }
    received_ += static_cast<long long>(chunk.size());
    return true;
  }

  // Closes the file; false (with error()) when the last bytes could not be
  // written out.
  bool Close() {
    if (!file_.valid()) return true;
    if (::close(file_.release()) != 0 && error_.empty()) {
      error_ = std::strerror(errno);
      return false;
    }
    return true;
  }

  bool begun() const { return begun_; }
  bool stopped() const { return stopped_; }
  bool complete() const { return existing_ + received_ == total_; }
  long long total() const { return total_; }
  const std::string& error() const { return error_; }

 private:
  bool Stop() {
    stopped_ = true;
    return false;
  }

  std::string path_;
  platform::UniqueFd file_;
  bool begun_ = false;
  bool stopped_ = false;
  long long total_ = 0;
  long long existing_ = 0;
  long long received_ = 0;
  std::string error_;
};

}  // namespace

std::string FormatVersionAddress(const std::string& baseAddress, const std::string& requestPath,
                                 const std::string& version) {
  return baseAddress + "/" + requestPath + version;
}

CUpdateModule::CUpdateModule(const std::string& tempFileName, const std::string& subFolder)
    : subFolder_(subFolder) {
  const std::string appData = app::GetAppDataFolder();
  const std::string cache = appData + "/cache";
  if (!platform::PathExists(cache)) {
    if (!platform::PathExists(appData)) g_mkdir_with_parents(appData.c_str(), 0700);
    ::mkdir(cache.c_str(), 0755);
  }
  downloadPath_ = cache + tempFileName;
  // Every check starts without a downloaded file.
  ::unlink(downloadPath_.c_str());
  installedPath_ = appData + subFolder + platform::FileNameOf(platform::GetModuleFileName());
}

bool CUpdateModule::CheckVersion(const std::string& baseAddress, const std::string& requestPath,
                                 const std::string& version) {
  versionAddress_ = FormatVersionAddress(baseAddress, requestPath, version);
  const std::string answer = FetchVersionAnswer();
  app::WriteLog("Server response check version msg:" + answer);
  if (AnswerMeansNoUpdate(answer)) {
    app::WriteLog("Finish Update.");
    app::WriteLog("=====================");
    return false;
  }
  downloadAddress_ = answer;
  return true;
}

std::string CUpdateModule::FetchVersionAnswer() {
  std::string body;
  bool statusLogged = false;
  bool errorStatus = false;
  try {
    const auto onHeaders = [&](long status, std::optional<long long>) {
      LogStatus(status);
      statusLogged = true;
      errorStatus = status > 399;
      return !errorStatus;
    };
    const auto sink = [&](std::string_view chunk) {
      body.append(chunk);
      return true;
    };
    const auto result = platform::HttpGet(versionAddress_, limits_.check, sink, onHeaders);
    if (errorStatus) return {};
    // A body that ends before its announced length is read as far as it
    // goes; any other failure gives no answer.
    if (!result.transferred && !result.endedEarly) {
      if (!statusLogged && result.status != 0) LogStatus(result.status);
      LogException(result.error);
      return {};
    }
  } catch (const std::exception& e) {
    LogException(e.what());
    return {};
  }
  // The answer is text: it ends at the first zero byte.
  return body.substr(0, body.find('\0'));
}

void CUpdateModule::DownloadUpdate(const std::string& address) {
  app::WriteLog("ExcuUpdate,URL=" + address);
  try {
    DownloadFile file(downloadPath_);
    const auto result = platform::HttpGet(
        address, limits_.download, [&](std::string_view chunk) { return file.Write(chunk); },
        [&](long status, std::optional<long long> length) { return file.Begin(status, length); });
    // A failure after the headers but before the first body byte still
    // reports the answer's status and length, as they had arrived.
    if (!file.begun() && result.status != 0) file.Begin(result.status, result.contentLength);
    // A file that cannot be opened, written or closed is reported like a
    // failed transfer.
    if (!file.Close() || !file.error().empty()) {
      LogException(file.error());
      return;
    }
    if (file.stopped()) return;
    if (!result.transferred && !result.endedEarly) {
      LogException(result.error);
      return;
    }
    // A body that ended early leaves the sizes short: no start, and the
    // partial file stays until the next check removes it.
    if (!file.complete()) return;
    LogNumber("Finish download,file size=%lld", file.total());
    std::string md5;
    app::GetFileMd5(downloadPath_, md5);
    app::WriteLog("Finish download,file md5=" + md5);
    ::chmod(downloadPath_.c_str(), 0755);
  } catch (const std::exception& e) {
    LogException(e.what());
    return;
  }
  StartUpdatedBuild(downloadPath_, installedPath_);
}

void CUpdateModule::StartUpdatedBuild(const std::string& newBuild, const std::string& installedPath) {
  // The new build reads its command line as "-d <installed path>".
  platform::SpawnDetached(newBuild, {"-d", installedPath});
  platform::ExitProcessNow(0);
}

}  // namespace update
