#include "update/CUpdateModule.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "UpdatePublicKey.h"
#include "core/Digest.h"
#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/UniqueFd.h"
#include "update/DownloadValidators.h"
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

void LogRefusal(const std::string& why) {
  app::WriteLog("Update refused:" + why);
}

const char* kRedirectRefusal = "redirect from https to another scheme";

}  // namespace

// The file a build is downloaded into, written chunk by chunk as it arrives.
class DownloadFile {
 public:
  explicit DownloadFile(CUpdateModule& module) : module_(module) {}

  // Runs once the response headers are in. False stops the transfer: an
  // error status, a file that cannot be made, or nothing to fetch because
  // the announced size is 0 (a missing Content-Length counts as 0).
  bool Begin(long status, std::optional<long long> contentLength) {
    begun_ = true;
    LogStatus(status);
    if (status > 399) return Stop();
    total_ = contentLength.value_or(0);
    LogNumber("Content length:%lld", total_);
    {
      std::lock_guard lock(module_.fileMutex_);
      if (module_.cancelled_) return Stop();
      // Made afresh, never opened through a link or over something that
      // appeared since the constructor cleared the place, and private until
      // it has been verified.
      file_ = platform::UniqueFd(
          ::open(module_.downloadPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!file_.valid()) {
        LogRefusal(std::string("cannot create the download file (") + std::strerror(errno) + ")");
        return Stop();
      }
      module_.fileCreated_ = true;
    }
    if (total_ == 0) {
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
    md5_.Update(chunk);
    return true;
  }

  // The MD5 of what was received, taken as it passed: the file is not read
  // a second time.
  std::string Md5() { return md5_.Finish(); }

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
  bool complete() const { return received_ == total_; }
  long long total() const { return total_; }
  const std::string& error() const { return error_; }

 private:
  bool Stop() {
    stopped_ = true;
    return false;
  }

  CUpdateModule& module_;
  platform::UniqueFd file_;
  bool begun_ = false;
  bool stopped_ = false;
  long long total_ = 0;
  long long received_ = 0;
  app::Md5Stream md5_;
  std::string error_;
};

std::string FormatVersionAddress(const std::string& baseAddress, const std::string& requestPath,
                                 const std::string& version) {
  return baseAddress + "/" + requestPath + version;
}

CUpdateModule::CUpdateModule() : publicKeyPem_(kUpdatePublicKeyPem) {
  const app::InstallLayout& layout = app::InstallLayout::Current();
  if (!platform::PathExists(layout.cacheFolder)) {
    if (!platform::PathExists(layout.appDataFolder)) g_mkdir_with_parents(layout.appDataFolder.c_str(), 0700);
    ::mkdir(layout.cacheFolder.c_str(), 0755);
  }
  downloadPath_ = layout.downloadFile;
  // Every check starts without a downloaded file (a link is removed, never
  // followed).
  ::unlink(downloadPath_.c_str());
  const std::string self = platform::GetModuleFileName();
  installedPath_ = layout.InstalledProgram(self);
  runningVersion_ = app::GetFileVersionText(self);
}

platform::HttpOptions CUpdateModule::WithCancel(platform::HttpOptions options, bool reportProgress) const {
  options.progress = [this, reportProgress](long long received, long long total) {
    if (cancelled_) return false;
    if (reportProgress && progress_) progress_(received, total);
    return true;
  };
  return options;
}

void CUpdateModule::Cancel() {
  cancelled_ = true;
  RemoveDownload();
}

void CUpdateModule::RemoveDownload() {
  std::lock_guard lock(fileMutex_);
  if (fileCreated_) ::unlink(downloadPath_.c_str());
  fileCreated_ = false;
}

bool CUpdateModule::CheckVersion(const std::string& baseAddress, const std::string& requestPath,
                                 const std::string& version) {
  versionAddress_ = FormatVersionAddress(baseAddress, requestPath, version);
  const std::string answer = FetchVersionAnswer();
  app::WriteLog("Server response check version msg:" + std::string(LogExcerpt(answer)));
  bool update = !AnswerMeansNoUpdate(answer);
  if (update && !DownloadSchemeAllowed(versionAddress_, answer)) {
    LogRefusal("the download is not served over https");
    update = false;
  }
  if (!update || cancelled_) {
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
  bool tooLong = false;
  try {
    const auto onHeaders = [&](long status, std::optional<long long>) {
      LogStatus(status);
      statusLogged = true;
      errorStatus = status > 399;
      return !errorStatus;
    };
    // Read no further than the limit: a longer answer is no address.
    const auto sink = [&](std::string_view chunk) {
      if (body.size() + chunk.size() > kMaxAnswerBytes) {
        tooLong = true;
        return false;
      }
      body.append(chunk);
      return true;
    };
    const auto result = platform::HttpGet(versionAddress_, WithCancel(limits_.check, false), sink, onHeaders);
    if (errorStatus) return {};
    if (tooLong) {
      LogRefusal("version answer longer than " + std::to_string(kMaxAnswerBytes) + " bytes");
      return {};
    }
    if (result.refusedRedirect) {
      LogRefusal(kRedirectRefusal);
      return {};
    }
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
  // The answer is text: it ends at the first zero byte, and a line break or
  // blanks after the address are not part of it.
  return std::string(TrimAnswer(std::string_view(body).substr(0, body.find('\0'))));
}

bool CUpdateModule::DownloadUpdate(const std::string& address) {
  app::WriteLog("ExcuUpdate,URL=" + address);
  try {
    DownloadFile file(*this);
    const auto result = platform::HttpGet(
        address, WithCancel(limits_.download, true),
        [&](std::string_view chunk) { return file.Write(chunk); },
        [&](long status, std::optional<long long> length) { return file.Begin(status, length); });
    // A failure after the headers but before the first body byte still
    // reports the answer's status and length, as they had arrived.
    if (!file.begun() && result.status != 0 && !result.refusedRedirect)
      file.Begin(result.status, result.contentLength);
    if (cancelled_) {
      RemoveDownload();
      return false;
    }
    // A file that cannot be written (a full disk) is reported like a failed
    // transfer, and what was written of it goes.
    if (!file.Close() || !file.error().empty()) {
      LogException(file.error());
      RemoveDownload();
      return false;
    }
    if (file.stopped()) return false;
    if (result.refusedRedirect) {
      LogRefusal(kRedirectRefusal);
      RemoveDownload();
      return false;
    }
    if (!result.transferred && !result.endedEarly) {
      LogException(result.error);
      return false;
    }
    // A body that ended early leaves the sizes short: no start, and the
    // partial file stays until the next check removes it.
    if (!file.complete()) return false;
    LogNumber("Finish download,file size=%lld", file.total());
    app::WriteLog("Finish download,file md5=" + file.Md5());

    // Nothing runs that its publisher did not sign, that this machine cannot
    // start, or that is not newer than what runs now.
    std::vector<std::unique_ptr<DownloadValidator>> validators;
    validators.push_back(
        std::make_unique<SignatureValidator>(publicKeyPem_, FetchSignature(address + ".sig")));
    validators.push_back(std::make_unique<MachineValidator>());
    validators.push_back(std::make_unique<NewerVersionValidator>(runningVersion_));
    if (cancelled_) {
      RemoveDownload();
      return false;
    }
    if (const auto refusal = FirstRefusal(validators, downloadPath_)) {
      app::WriteLog(*refusal);
      RemoveDownload();
      return false;
    }
    ::chmod(downloadPath_.c_str(), 0755);
  } catch (const std::exception& e) {
    LogException(e.what());
    return false;
  }
  {
    // Held through the start, so a cancel either comes first or finds the
    // process ending.
    std::lock_guard lock(fileMutex_);
    if (!cancelled_ && StartUpdatedBuild(downloadPath_, installedPath_)) return true;
  }
  RemoveDownload();
  return false;
}

DetachedSignature CUpdateModule::FetchSignature(const std::string& address) {
  DetachedSignature signature;
  long status = 0;
  const auto onHeaders = [&](long s, std::optional<long long>) {
    status = s;
    return s < 300;
  };
  // One byte over the size is enough to know it is too long.
  const auto sink = [&](std::string_view chunk) {
    const size_t room = kSignatureReadLimit - signature.bytes.size();
    signature.bytes.append(chunk.substr(0, room));
    return chunk.size() <= room;
  };
  const auto result = platform::HttpGet(address, WithCancel(limits_.signature, false), sink, onHeaders);
  if (signature.bytes.size() >= kSignatureReadLimit) {
    signature.fetched = true;  // too long; the validator says so
  } else if (status >= 300 || (status == 0 && result.status >= 300)) {
    signature.problem = "HTTP " + std::to_string(status ? status : result.status);
  } else if (result.refusedRedirect) {
    signature.problem = kRedirectRefusal;
  } else if (!result.transferred) {
    signature.problem = result.error;
  } else {
    signature.fetched = true;
  }
  return signature;
}

bool CUpdateModule::StartUpdatedBuild(const std::string& newBuild, const std::string& installedPath) {
  // The new build reads its command line as "-d <installed path>".
  int error = 0;
  if (!platform::SpawnDetached(newBuild, {"-d", installedPath}, &error)) {
    LogRefusal(std::string("cannot start the new build (") + std::strerror(error) + ")");
    return false;
  }
  platform::ExitProcessNow(0);
}

}  // namespace update
