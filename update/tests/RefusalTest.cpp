// What an attacker on the player's network, a broken host or a full disk can
// make of the self-update, with real processes: the probe runs the check as
// the login window does, against the simulator. Every refused case ends with
// the probe returning (the launcher goes on to its login page), the installed
// launcher unchanged byte for byte, and the offered program, which would
// leave evidence when run, never started.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/Ed25519.h"
#include "tests/support/Processes.h"
#include "update/tests/UpdateTestEnv.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using update_testing::Env;

namespace {

constexpr int kProbeReturned = 3;  // the check returned: no update took over

// Starts the probe, trusting the simulator's certificate; `inChild` runs in
// the child before the exec.
pid_t StartProbe(const std::function<void()>& inChild = {}) {
  const std::string exe = testing_support::BuildPath("tests/update_probe").string();
  const std::string ca = Env().CaFile().string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (inChild) inChild();
    if (ca.empty()) {
      ::execl(exe.c_str(), exe.c_str(), nullptr);
    } else {
      ::execl(exe.c_str(), exe.c_str(), "--ca", ca.c_str(), nullptr);
    }
    _exit(127);
  }
  return pid;
}

// The probe's exit code, or -1 when it had to be killed after `seconds`.
int WaitForExit(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::usleep(50000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// A fresh Ed25519 private key that the launcher does not know.
std::string ForeignKeyPem() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                          &EVP_PKEY_free);
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  if (!key || !bio ||
      PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return {};
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

struct Row {
  std::string name;
  // Prepares the offer in `dir`: the served file and how it is signed.
  std::function<void(const fs::path& dir)> offer;
  std::string fault;       // "ENDPOINT=FAULT", or empty
  std::string logLine;     // a line the log must hold (a prefix of it)
  bool runs = false;       // the offered program is started
  bool diskFull = false;   // the cache folder is a tmpfs far too small for the download
  bool plantLink = false;  // a link to the installed launcher appears at the download path
  bool https = false;      // the version service is asked over https
};

}  // namespace

TEST(SelfUpdateRefusals, NothingUnverifiedEverRuns) {
  const std::string devKeyFile = Env().SigningKey();
  if (devKeyFile.empty()) GTEST_SKIP() << "no private key for the build's update key";
  const std::string devKey = ReadFile(devKeyFile);
  const std::string foreignKey = ForeignKeyPem();
  ASSERT_FALSE(foreignKey.empty());
  const fs::path evidenceNew = testing_support::BuildPath("tests/update_evidence");

  // Offers a copy of `build`, changed by `edit`, with the signature that
  // `signature` makes from the original and the served bytes (none without).
  const auto offer =
      [&](const fs::path& build, const std::function<void(std::string&)>& edit,
          const std::function<std::string(const std::string& original, const std::string& served)>&
              signature) {
        return [=](const fs::path& dir) {
          const std::string original = ReadFile(build);
          std::string served = original;
          if (edit) edit(served);
          const fs::path file = dir / "offered-build";
          WriteFile(file, served);
          fs::path sigFile;
          if (signature) {
            sigFile = dir / "offered.sig";
            WriteFile(sigFile, signature(original, served));
          }
          ASSERT_TRUE(Env().Offer(file, "1.0.0.1", "", sigFile));
        };
      };
  const auto signedWith = [](const std::string& key) {
    return [key](const std::string&, const std::string& served) {
      return app::Ed25519Sign(key, served).value_or("");
    };
  };
  const auto signedByUs = signedWith(devKey);
  const auto flipOneBit = [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x10; };
  // Another machine's code in an otherwise valid build: x86-64 reads as ARM.
  const auto otherMachine = [](std::string& bytes) {
    const bool isArm = bytes[18] == 40 && bytes[19] == 0;
    bytes[18] = static_cast<char>(isArm ? 62 : 40);
    bytes[19] = 0;
  };
  const std::string contentLength = "Content length:";

  const std::vector<Row> rows = {
      // The evidence works: a signed, newer build does run, also when the
      // service ends its answer with CR LF.
      {"signed and newer, answer ending in CR LF", offer(evidenceNew, {}, signedByUs), "version=crlf", "",
       true},
      {"unsigned", offer(evidenceNew, {}, {}), "", "Update refused:no signature (HTTP 404)"},
      {"garbage signature",
       offer(evidenceNew, {}, [](const std::string&, const std::string&) { return std::string(64, '\x5a'); }),
       "", "Update refused:signature does not verify"},
      {"short signature",
       offer(evidenceNew, {},
             [&](const std::string&, const std::string& s) {
               return app::Ed25519Sign(devKey, s).value().substr(0, 63);
             }),
       "", "Update refused:signature of 63 bytes, not 64"},
      {"long signature",
       offer(evidenceNew, {},
             [&](const std::string&, const std::string& s) {
               return app::Ed25519Sign(devKey, s).value() + "\n";
             }),
       "", "Update refused:signature longer than 64 bytes"},
      {"signed by another key", offer(evidenceNew, {}, signedWith(foreignKey)), "",
       "Update refused:signature does not verify"},
      {"one flipped bit",
       offer(evidenceNew, flipOneBit,
             [&](const std::string& original, const std::string&) {
               return app::Ed25519Sign(devKey, original).value();
             }),
       "", "Update refused:signature does not verify"},
      {"same version", offer(testing_support::BuildPath("tests/update_evidence_same"), {}, signedByUs), "",
       "Update refused:version 1.0.0.0 is not newer than 1.0.0.0"},
      {"older version whose digits joined make a larger number",
       offer(testing_support::BuildPath("tests/update_evidence_older"), {}, signedByUs), "",
       "Update refused:version 0.99.99 is not newer than 1.0.0.0"},
      {"not for this machine", offer(evidenceNew, otherMachine, signedByUs), "",
       "Update refused:not an executable for this machine"},
      {"5 MiB answer", offer(evidenceNew, {}, signedByUs), "version=huge",
       "Update refused:version answer longer than 4096 bytes"},
      {"body one byte short", offer(evidenceNew, {}, signedByUs), "download=short", contentLength},
      {"reset mid-body", offer(evidenceNew, {}, signedByUs), "download=reset", "Try Download File Exception"},
      {"disk full", offer(evidenceNew, {}, signedByUs), "", "Try Download File Exception", false, true},
      // Over https, the download answers with a redirect to plain http.
      {"https to http redirect", offer(evidenceNew, {}, signedByUs), "download=redirect:PLAIN_DOWNLOAD",
       "Update refused:redirect from https to another scheme", false, false, false, true},
      // The answer drips, so the link can be planted while the check waits.
      {"link planted at the download path", offer(evidenceNew, {}, signedByUs), "version=drip:60",
       "Update refused:cannot create the download file (File exists)", false, false, true},
  };

  const fs::path installed = Env().DataFolder() / "update_probe";
  const fs::path evidence = fs::path(std::getenv("HOME")) / "update-evidence";
  // Rows this machine cannot run are named in a skip at the end, so a run
  // without them does not pass as if they had been checked.
  std::vector<std::string> notRun;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Env().Clean();
    fs::remove(evidence);
    const fs::path dir = fs::path(std::getenv("HOME")) / "offers" / row.name;
    fs::create_directories(dir);
    row.offer(dir);
    if (!row.fault.empty()) {
      const auto eq = row.fault.find('=');
      std::string fault = row.fault.substr(eq + 1);
      if (const auto at = fault.find("PLAIN_DOWNLOAD"); at != std::string::npos)
        fault.replace(at, 14, Env().sim().baseUrl() + "/download/offered-build");
      ASSERT_TRUE(Env().sim().SetFault(row.fault.substr(0, eq), fault));
    }
    std::string serviceUrl = Env().sim().baseUrl();
    if (row.https) {
      serviceUrl = Env().TlsBaseUrl();
      if (serviceUrl.empty()) {
        notRun.push_back(row.name + ": no certificate for https");
        continue;
      }
    }
    const std::string oldBuild = "#!/bin/sh\n# the installed launcher\n";
    WriteFile(installed, oldBuild);
    fs::permissions(installed, static_cast<fs::perms>(0755));
    fs::create_directories(Env().Download().parent_path());

    std::function<void()> inChild = [serviceUrl] { ::setenv("VEX_PLATFORM_URL", serviceUrl.c_str(), 1); };
    if (row.diskFull) {
      // A mount of its own for the probe: 64 KiB of cache folder.
      const std::string cache = Env().Download().parent_path().string();
      inChild = [cache, serviceUrl] {
        ::setenv("VEX_PLATFORM_URL", serviceUrl.c_str(), 1);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", cache.c_str(), "tmpfs", 0, "size=64k") != 0)
          _exit(125);
      };
    }
    const pid_t probe = StartProbe(inChild);
    if (row.plantLink) {
      for (int i = 0; i < 200 && Env().sim().RequestsTo("/getClientVersion.php").empty(); ++i)
        ::usleep(50000);
      fs::create_symlink(installed, Env().Download());
    }
    const int code = WaitForExit(probe, 60);
    if (code == 125) {
      notRun.push_back(row.name + ": cannot mount a tmpfs here");
      continue;
    }

    const auto log = Env().LogMessages();
    if (row.runs) {
      EXPECT_EQ(code, 0) << "handed over";
      for (int i = 0; i < 100 && !fs::exists(evidence); ++i) ::usleep(50000);
      EXPECT_TRUE(fs::exists(evidence)) << "the evidence program works";
      continue;
    }
    EXPECT_EQ(code, kProbeReturned) << "the launcher goes on to its login page";
    EXPECT_EQ(ReadFile(installed), oldBuild) << "the installed launcher is unchanged";
    EXPECT_FALSE(fs::exists(evidence)) << "the offered program never ran";
    const bool found = std::any_of(log.begin(), log.end(),
                                   [&](const std::string& line) { return line.starts_with(row.logLine); });
    EXPECT_TRUE(found) << "no line starting with \"" << row.logLine << "\"";
    // Nothing runnable is left behind.
    std::error_code ec;
    const auto perms = fs::symlink_status(Env().Download(), ec).permissions();
    if (!ec && fs::is_regular_file(fs::symlink_status(Env().Download()))) {
      EXPECT_EQ(perms & fs::perms::owner_exec, fs::perms::none);
    }
    if (row.diskFull) {
      const auto at = std::find(log.begin(), log.end(), "Try Download File Exception");
      ASSERT_NE(at, log.end());
      ASSERT_NE(at + 1, log.end());
      EXPECT_EQ(at[1], "No space left on device");
    }
    if (row.name.starts_with("5 MiB")) {
      for (const auto& line : log)
        EXPECT_LE(line.size(), 1100u) << "the log keeps at most 1024 bytes of an answer";
    }
  }
  if (!notRun.empty()) {
    std::string reasons;
    for (const auto& r : notRun) reasons += "\n  " + r;
    GTEST_SKIP() << "rows not run:" << reasons;
  }
}
