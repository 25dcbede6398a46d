// The whole update chain with real processes: a probe runs the check as the
// login window does, downloads the simulator's build (the launcher as
// 1.0.0.1, signed), verifies it, starts it with "-d <installed path>" and
// ends; that build keeps the installed file as a backup, replaces it, logs
// its lines and starts it. Without a display the new build ends before its
// login window, so the next start puts the backup back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "core/Digest.h"
#include "tests/support/Processes.h"
#include "update/tests/UpdateTestEnv.h"

namespace fs = std::filesystem;
using testing_support::EndedProcess;
using testing_support::ReadFile;
using update_testing::Env;

namespace {

bool ExitedWith(const EndedProcess& p, int code) {
  return WIFEXITED(p.status) && WEXITSTATUS(p.status) == code;
}

}  // namespace

TEST(SelfUpdateChain, DownloadsHandsOverReplacesAndRollsBackABuildThatEndsEarly) {
  if (Env().SigningKey().empty()) GTEST_SKIP() << "no private key for the build's update key";
  Env().Clean();
  testing_support::SubreaperScope reaper;
  // The probe's own file name is what the installed path ends in. The old
  // build, when it runs, ends with 7.
  const fs::path installed = Env().DataFolder() / "update_probe";
  const std::string oldBuild = "#!/bin/sh\nexit 7\n";
  testing_support::WriteFile(installed, oldBuild);
  fs::permissions(installed, static_cast<fs::perms>(0755));
  const fs::path backup = installed.string() + ".previous";

  const pid_t probe = testing_support::Launch(testing_support::BuildPath("tests/update_probe"), {});
  // The simulator stays a child of this process throughout: wait for the
  // three, not for no child being left.
  const auto ended = testing_support::ReapAll(60, 3);

  // The probe, the downloaded build and the installed copy (normal mode,
  // which without a display ends with code 1, before any login window).
  // Each starts the next just before it ends, so the order in which they are
  // reaped is left open.
  ASSERT_EQ(ended.size(), 3u);
  const EndedProcess* probeEnd = nullptr;
  const EndedProcess* downloadedEnd = nullptr;
  const EndedProcess* installedEnd = nullptr;
  for (const auto& p : ended) {
    if (p.pid == probe) {
      probeEnd = &p;
    } else if (p.comm == "mrlntmp") {
      downloadedEnd = &p;
    } else if (p.comm == "update_probe") {
      installedEnd = &p;
    }
  }
  ASSERT_TRUE(probeEnd && downloadedEnd && installedEnd);
  EXPECT_TRUE(ExitedWith(*probeEnd, 0)) << "the probe ends with 0 after the hand-over: " << probeEnd->status;
  EXPECT_TRUE(ExitedWith(*downloadedEnd, 0)) << downloadedEnd->status;
  EXPECT_TRUE(ExitedWith(*installedEnd, 1)) << installedEnd->status;

  EXPECT_EQ(ReadFile(installed), ReadFile(Env().served()));
  std::string md5;
  ASSERT_TRUE(app::GetFileMd5(Env().served().string(), md5));
  const std::string size = std::to_string(fs::file_size(Env().served()));
  const std::string address = Env().DownloadAddress();
  EXPECT_EQ(Env().LogMessages(), (std::vector<std::string>{
                                     Env().VersionAddress("1.0.0.0"),
                                     "Http QueryInfoStatusCode:200",
                                     "Server response check version msg:" + address,
                                     "ExcuUpdate,URL=" + address,
                                     "Http QueryInfoStatusCode:200",
                                     "Content length:" + size,
                                     "Finish download,file size=" + size,
                                     "Finish download,file md5=" + md5,
                                     // from here on the downloaded build, in finish-update mode
                                     "Finish download,current file md5=" + md5,
                                     "Update success.Current Version:1.0.0.1",
                                     "=====================",
                                 }));
  EXPECT_EQ(ReadFile(backup), oldBuild) << "the replaced build is kept";

  // The next start: the new build ended before its login window, so the old
  // one is put back and runs in its place.
  const pid_t next = testing_support::Launch(installed, {});
  const auto nextEnd = testing_support::ReapAll(30, 1);
  ASSERT_EQ(nextEnd.size(), 1u);
  EXPECT_EQ(nextEnd[0].pid, next);
  EXPECT_TRUE(ExitedWith(nextEnd[0], 7)) << "the old build ran: " << nextEnd[0].status;
  EXPECT_EQ(ReadFile(installed), oldBuild);
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_EQ(Env().LogMessages().back(),
            "Update rollback:the new build ended before its login window, the previous build is back");
}

// A build installed from the package is the package manager's to update: the
// check is not even asked, and the log says why.
TEST(SelfUpdateChain, APackagedBuildLeavesUpdatesToThePackageManager) {
  Env().Clean();
  // A prefix beside the test home's data folder, as the package lays it out.
  const fs::path prefix = Env().DataFolder().parent_path().parent_path().parent_path() / "package" / "usr";
  fs::remove_all(prefix);
  const fs::path exe = prefix / "bin" / "update_probe";
  fs::create_directories(exe.parent_path());
  fs::copy_file(testing_support::BuildPath("tests/update_probe"), exe);
  testing_support::WriteFile(prefix / "share" / "metainfo" / (std::string(MRLN_APP_ID) + ".metainfo.xml"),
                             "<x/>");

  testing_support::SubreaperScope reaper;
  const pid_t probe = testing_support::Launch(exe, {});
  const auto ended = testing_support::ReapAll(30, 1);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].pid, probe);
  EXPECT_TRUE(ExitedWith(ended[0], 3)) << "the check returned: " << ended[0].status;
  EXPECT_EQ(Env().LogMessages(), (std::vector<std::string>{"Update check skipped:" + exe.string() +
                                                           " is updated by the package manager"}));
  EXPECT_TRUE(Env().sim().RequestsTo("/getClientVersion.php").empty());
}
