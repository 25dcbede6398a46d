// The version check and the download against a private simulator, in this
// process: the hand-over itself is recorded instead of ending the test.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/Digest.h"
#include "update/CheckForUpdate.h"
#include "update/tests/UpdateTestEnv.h"

namespace fs = std::filesystem;
using update_testing::Env;
using update_testing::RecordingModule;
using update_testing::Tail;
using Lines = std::vector<std::string>;

namespace {

const char* kRequestPath = "getClientVersion.php?p=Vex&g=mrln&v=";

// The check the login window starts, run on this thread.
void CheckForUpdate() {
  update::RunUpdateCheck(*update::MakeUpdateModule());
}

class SelfUpdate : public ::testing::Test {
 protected:
  void SetUp() override { Env().Clean(); }
  std::string Base() { return Env().sim().baseUrl(); }
  // The simulator answers "0" to a launcher of the version it offers.
  void OfferNothingNewer() { ASSERT_TRUE(Env().sim().OfferUpdate(Env().served().string(), "1.0.0.0")); }
};

}  // namespace

TEST_F(SelfUpdate, CheckWithoutUpdateLogsTheExchangeAndClearsAnEarlierDownload) {
  OfferNothingNewer();
  fs::create_directories(Env().Download().parent_path());
  testing_support::WriteFile(Env().Download(), "left by an earlier run");

  CheckForUpdate();

  EXPECT_FALSE(fs::exists(Env().Download()));
  EXPECT_EQ(Env().LogMessages(),
            (Lines{Env().VersionAddress("1.0.0.0"), "Http QueryInfoStatusCode:200",
                   "Server response check version msg:0", "Finish Update.", "====================="}));
}

// The module makes the cache folder it downloads to, and replaces the copy
// that the first-run setup installs (the data folder + the program's name).
TEST_F(SelfUpdate, ModuleMakesTheCacheFolderAndTargetsTheInstalledCopy) {
  const fs::path data = fs::path(g_get_user_data_dir());
  fs::remove_all(data / "cache");
  RecordingModule module;
  EXPECT_EQ(module.downloadPath(), (data / "cache/mrlntmp").string());
  EXPECT_TRUE(fs::is_directory(data / "cache"));
  EXPECT_EQ(module.installedPath(), (data / "Vex/mrln/update_tests").string());
}

TEST_F(SelfUpdate, AnswersDecideWhetherToDownload) {
  const std::string address = Env().DownloadAddress();
  struct Row {
    const char* fault;
    const char* requestPath;
    const char* version;
    std::string answer;
    bool update;
  };
  const std::string padded = address + "?pad=" + std::string(1200, 'x');
  const Row rows[] = {
      {"none", kRequestPath, "1.0.0.1", "0", false},
      {"none", "getClientVersion.php?p=Other&g=mrln&v=", "1.0.0.0", "-1", false},
      {"status:404", kRequestPath, "1.0.0.0", "", false},
      // Answers of more than one 1024-byte block are read whole; trailing
      // blanks are trimmed before the rule.
      {"long", kRequestPath, "1.0.0.1", "-1", false},
      {"none", kRequestPath, "1.0.0.0", address, true},
      {"crlf", kRequestPath, "1.0.0.0", address, true},
      {"long", kRequestPath, "1.0.0.0", padded, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.fault) + " " + r.requestPath + r.version);
    Env().Clean();
    ASSERT_TRUE(Env().sim().SetFault("version", r.fault));
    RecordingModule module;
    EXPECT_EQ(module.CheckVersion(Base(), r.requestPath, r.version), r.update);
    EXPECT_EQ(module.versionAddress(), Base() + "/" + r.requestPath + r.version);
    const std::string status = r.answer.empty() ? "404" : "200";
    // The log shows no more than the first 1024 bytes.
    Lines expected{"Http QueryInfoStatusCode:" + status,
                   "Server response check version msg:" + r.answer.substr(0, 1024)};
    if (r.update) {
      EXPECT_EQ(module.downloadAddress(), r.answer);
    } else {
      EXPECT_EQ(module.downloadAddress(), "");
      expected.insert(expected.end(), {"Finish Update.", "====================="});
    }
    EXPECT_EQ(Env().LogMessages(), expected);
  }
}

TEST_F(SelfUpdate, LogOverTenMebibytesIsStartedAfresh) {
  for (const std::uintmax_t size : {10485760u, 10485761u}) {
    Env().Clean();
    OfferNothingNewer();
    testing_support::WriteFile(Env().LogFile(), "");
    fs::resize_file(Env().LogFile(), size);
    CheckForUpdate();
    const auto after = fs::file_size(Env().LogFile());
    if (size == 10485760u) {
      EXPECT_GT(after, size) << "a log of exactly 10 MiB is kept";
    } else {
      EXPECT_LT(after, 4096u) << "a log over 10 MiB is deleted before the check";
      EXPECT_EQ(Env().LogMessages().front(), Env().VersionAddress("1.0.0.0"));
    }
  }
}

// A stalled or dripping service must not keep the login window waiting: the
// check ends within 10 s in all.
TEST_F(SelfUpdate, StalledVersionServiceEndsTheCheck) {
  ASSERT_TRUE(Env().sim().SetFault("version", "drip:3000"));
  RecordingModule module;  // the launcher's own limits
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(module.CheckVersion(Base(), kRequestPath, "1.0.0.0"));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GT(took, std::chrono::seconds(9));
  EXPECT_LT(took, std::chrono::seconds(12));
  // The status came at once; the body never did.
  const Lines log = Env().LogMessages();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "Http QueryInfoStatusCode:200");
  EXPECT_EQ(log[1], "Try Download File Exception");
  EXPECT_FALSE(log[2].empty()) << "libcurl's error text";
  EXPECT_EQ(Tail(log, 3),
            (Lines{"Server response check version msg:", "Finish Update.", "====================="}));
}

TEST_F(SelfUpdate, ErrorStatusOnDownloadLeavesNothingAndReturns) {
  ASSERT_TRUE(Env().sim().SetFault("download", "status:404"));
  CheckForUpdate();  // returns: the update did not complete
  const std::string address = Env().DownloadAddress();
  EXPECT_EQ(Tail(Env().LogMessages(), 3),
            (Lines{"Server response check version msg:" + address, "ExcuUpdate,URL=" + address,
                   "Http QueryInfoStatusCode:404"}))
      << "nothing follows the status line";
  EXPECT_FALSE(fs::exists(Env().Download()));
}

TEST_F(SelfUpdate, IncompleteDownloadsAreNeverStarted) {
  const std::string address = Env().DownloadAddress();
  const auto size = static_cast<long long>(fs::file_size(Env().served()));
  const std::string length = "Content length:" + std::to_string(size);
  struct Row {
    const char* fault;
    Lines tail;          // the log after "ExcuUpdate,URL=..."
    long long fileSize;  // what stays in the cache folder
  };
  const Row rows[] = {
      // One byte short, no read error: nothing more is logged, the part stays.
      {"short", {"Http QueryInfoStatusCode:200", length}, size - 1},
      // No length: the new empty file already "has" all 0 bytes.
      {"nolength",
       {"Http QueryInfoStatusCode:200", "Content length:0",
        "ERROR!Before download dwFileSize == dwToatlSize,exit"},
       0},
      // A stalled transfer ends with the exception lines (libcurl's text follows).
      {"stall", {"Try Download File Exception"}, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fault);
    Env().Clean();
    ASSERT_TRUE(Env().sim().SetFault("download", r.fault));
    RecordingModule module;
    update::TransferLimits limits;
    limits.download.minBytesSeconds = 3;  // short, yet safe on a busy machine
    module.SetTransferLimits(limits);
    module.DownloadUpdate(address);
    EXPECT_TRUE(module.started.empty());
    Lines log = Env().LogMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "ExcuUpdate,URL=" + address);
    log.erase(log.begin());
    if (std::string(r.fault) == "stall") {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_FALSE(log[1].empty());
      log.pop_back();
    }
    EXPECT_EQ(log, r.tail);
    if (r.fileSize >= 0) {
      EXPECT_EQ(static_cast<long long>(fs::file_size(Env().Download())), r.fileSize);
    }
  }
}

// Something that appears at the download path after the module cleared it
// (a link to the installed launcher, say) is never written through.
TEST_F(SelfUpdate, AFileAppearingAtTheDownloadPathIsNeverWrittenThrough) {
  const fs::path target = Env().DataFolder() / "target";
  testing_support::WriteFile(target, "the player's file");
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "link" : "file");
    Env().Clean();
    testing_support::WriteFile(target, "the player's file");
    RecordingModule module;
    if (link) {
      fs::create_symlink(target, Env().Download());
    } else {
      testing_support::WriteFile(Env().Download(), "");
    }
    EXPECT_FALSE(module.DownloadUpdate(Env().DownloadAddress()));
    EXPECT_TRUE(module.started.empty());
    EXPECT_EQ(testing_support::ReadFile(target), "the player's file");
    EXPECT_EQ(Env().LogMessages().back(), "Update refused:cannot create the download file (File exists)");
  }
}

TEST_F(SelfUpdate, CompleteDownloadIsLoggedMadeExecutableAndHandedOver) {
  RecordingModule module;
  const std::string address = Env().DownloadAddress();
  module.DownloadUpdate(address);
  const std::string size = std::to_string(fs::file_size(Env().served()));
  std::string md5;
  ASSERT_TRUE(app::GetFileMd5(Env().served().string(), md5));
  EXPECT_EQ(Env().LogMessages(),
            (Lines{"ExcuUpdate,URL=" + address, "Http QueryInfoStatusCode:200", "Content length:" + size,
                   "Finish download,file size=" + size, "Finish download,file md5=" + md5}));
  EXPECT_EQ(testing_support::ReadFile(Env().Download()), testing_support::ReadFile(Env().served()));
  EXPECT_EQ(fs::status(Env().Download()).permissions() & fs::perms::mask, static_cast<fs::perms>(0755));
  EXPECT_EQ(module.started, Lines{module.downloadPath() + " -d " + module.installedPath()});
}
