#pragma once
// What the self-update tests share: one temporary home for the whole test
// process (the launcher works out its data folder once per process) and one
// simulator that offers the launcher built as version 1.0.0.1, signed with
// the build's private update key. The tests themselves carry the launcher's
// version note, 1.0.0.0.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Text.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "update/CUpdateModule.h"

namespace update_testing {

namespace fs = std::filesystem;

class UpdateEnv {
 public:
  UpdateEnv() {
    served_ = home_.root() / "served" / "mirelune-launcher-1.0.0.1";
    fs::create_directories(served_.parent_path());
    fs::copy_file(testing_support::BuildPath("tests/mirelune-launcher-next"), served_);
    // A certificate for 127.0.0.1 that the probe trusts, for the https cases.
    const fs::path tls = home_.root() / "tls";
    fs::create_directories(tls);
    caFile_ = tls / "cert.pem";
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        (tls / "key.pem").string() + " -out " + caFile_.string() + " 2>/dev/null";
    if (std::system(make.c_str()) != 0) caFile_.clear();
    std::vector<std::string> args{"--update-file", served_.string(), "--update-version",
                                  "1.0.0.1",       "--update-key",   SigningKey()};
    if (!caFile_.empty())
      args.insert(args.end(), {"--tls-cert", caFile_.string(), "--tls-key", (tls / "key.pem").string()});
    sim_ = std::make_unique<testing_support::SimProcess>(args);
    ::setenv("VEX_PLATFORM_URL", sim_->baseUrl().c_str(), 1);
  }

  // Every test starts with no log, no cache folder and the simulator as started.
  void Clean() {
    fs::remove_all(home_.data() / "Vex");
    fs::remove_all(home_.data() / "cache");
    fs::create_directories(DataFolder() / "res");
    sim_->Reset();
  }

  // The private key the build's public key belongs to; empty when the build
  // was given a key of its own without its private half.
  static std::string SigningKey() { return MRLN_TEST_UPDATE_SIGNING_KEY; }

  // Offers `file` as `version`, signed with `key`, or with the bytes of
  // `signature` as they are, or unsigned when both are empty.
  bool Offer(const fs::path& file, const std::string& version, const std::string& key,
             const fs::path& signature = {}) {
    return testing_support::HttpPost(sim_->baseUrl() + "/__control/update",
                                     "file=" + file.string() + "&version=" + version + "&key=" + key +
                                         "&signature=" + signature.string())
               .status == 200;
  }

  testing_support::SimProcess& sim() { return *sim_; }
  // The simulator's https address and the certificate it uses; empty when
  // no certificate could be made.
  std::string TlsBaseUrl() const { return testing_support::HttpGet(sim_->baseUrl() + "/__control/tls").body; }
  const fs::path& CaFile() const { return caFile_; }
  const fs::path& served() const { return served_; }
  fs::path DataFolder() const { return home_.data() / "Vex" / "mrln"; }
  fs::path LogFile() const { return DataFolder() / "res" / "update.log"; }
  fs::path Download() const { return home_.data() / "cache" / "mrlntmp"; }
  std::string VersionAddress(const std::string& version) const {
    return sim_->baseUrl() + "/getClientVersion.php?p=Vex&g=mrln&v=" + version;
  }
  std::string DownloadAddress() const { return sim_->baseUrl() + "/download/" + served_.filename().string(); }

  // The messages of the log's lines, in order (the time stamps left out).
  std::vector<std::string> LogMessages() const {
    const std::string text = app::Utf16LeToUtf8(testing_support::ReadFile(LogFile()));
    std::vector<std::string> out;
    const std::string tag = "\tUpdateModule\t";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
      at += tag.size();
      const size_t end = text.find("\r\n", at);
      out.push_back(text.substr(at, end - at));
    }
    return out;
  }

 private:
  testing_support::TempHome home_;
  fs::path served_;
  fs::path caFile_;
  std::unique_ptr<testing_support::SimProcess> sim_;
};

inline UpdateEnv& Env() {
  static UpdateEnv env;
  return env;
}

// A module that records the hand-over instead of ending the test process.
class RecordingModule : public update::CUpdateModule {
 public:
  RecordingModule() = default;
  bool StartUpdatedBuild(const std::string& newBuild, const std::string& installedPath) override {
    started.push_back(newBuild + " -d " + installedPath);
    return true;
  }
  std::vector<std::string> started;
};

// The last `n` entries (fewer if there are not that many).
inline std::vector<std::string> Tail(const std::vector<std::string>& v, size_t n) {
  return {v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end()};
}

}  // namespace update_testing
