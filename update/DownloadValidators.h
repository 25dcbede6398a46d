#pragma once
// The checks a downloaded build must pass before it is made executable and
// started. Each looks at the finished file on its own and answers with the
// log line that refuses it, or nothing when the build passes; the download
// runs them in order and stops at the first refusal.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace update {

class DownloadValidator {
 public:
  virtual ~DownloadValidator() = default;
  virtual std::optional<std::string> Refusal(const std::string& path) const = 0;
};

// The detached signature as fetched from the download address + ".sig".
struct DetachedSignature {
  bool fetched = false;  // a 2xx answer whose body arrived whole
  std::string bytes;     // the body, at most one byte over the signature size
  std::string problem;   // why nothing was fetched: the status or the transfer error
};

// The publisher's Ed25519 signature of the file's bytes, checked against the
// key compiled into the launcher.
class SignatureValidator : public DownloadValidator {
 public:
  SignatureValidator(std::string publicKeyPem, DetachedSignature signature)
      : publicKeyPem_(std::move(publicKeyPem)), signature_(std::move(signature)) {}
  std::optional<std::string> Refusal(const std::string& path) const override;

 private:
  std::string publicKeyPem_;
  DetachedSignature signature_;
};

// An ELF executable of this machine's kind: a file the system cannot start
// must never replace a launcher that runs.
class MachineValidator : public DownloadValidator {
 public:
  std::optional<std::string> Refusal(const std::string& path) const override;
};

// A version note newer than the running build's: an old build, even one the
// publisher once signed, must not come back.
class NewerVersionValidator : public DownloadValidator {
 public:
  explicit NewerVersionValidator(std::string runningVersion) : runningVersion_(std::move(runningVersion)) {}
  std::optional<std::string> Refusal(const std::string& path) const override;

 private:
  std::string runningVersion_;
};

// The first refusal of `validators` for `path`, in order.
std::optional<std::string> FirstRefusal(const std::vector<std::unique_ptr<DownloadValidator>>& validators,
                                        const std::string& path);

}  // namespace update
