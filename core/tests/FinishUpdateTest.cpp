// Runs the built launcher in finish-update mode, the way a downloaded build is
// started: from a temporary copy, with "-d" and the installed path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/Digest.h"
#include "core/Log.h"
#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using testing_support::BuildPath;
using testing_support::Launch;
using testing_support::ReadFile;
using testing_support::ReapAll;
using testing_support::TempHome;
using testing_support::WriteFile;

namespace {

// The log is UTF-16LE, read from res under the data folder and turned into UTF-8 so it can be
// matched with a regex.
std::string LogText(const TempHome& home) {
  return app::Utf16LeToUtf8(ReadFile(home.data() / "Vex" / "mrln" / "res" / "update.log"));
}

class FinishUpdate : public ::testing::Test {
 protected:
  // Each test gets its own home, a data folder with its res folder, and a copy of the built
  // launcher in cache to run from, as a downloaded build would be.
  void SetUp() override {
    dataDir = home.data() / "Vex" / "mrln";
    fs::create_directories(dataDir / "res");
    fs::create_directories(home.data() / "cache");
    tmpCopy = home.data() / "cache" / "mrlntmp";
    fs::copy_file(BuildPath("bin/mirelune-launcher"), tmpCopy);
  }
  testing_support::SubreaperScope reaper;
  TempHome home;
  fs::path dataDir;
  fs::path tmpCopy;
};

}  // namespace

TEST_F(FinishUpdate, ReplacesTheInstalledCopyLogsAndStartsIt) {
  // The blank checks that the installed path reaches the launcher as one argument.
  const fs::path installed = dataDir / "installed launcher";  // a blank inside the path
  WriteFile(installed, "old build");
  ::chmod(installed.c_str(), 0755);

  const pid_t pid = Launch(tmpCopy, {"-d", installed.string()});
  const auto children = ReapAll(30);

  bool sawUpdater = false, sawInstalled = false;
  for (const auto& c : children) {
    if (c.pid == pid) {
      sawUpdater = true;
      EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << "exit status " << c.status;
    } else if (c.comm == installed.filename().string().substr(0, 15)) {
      sawInstalled = true;
    }
  }
  EXPECT_TRUE(sawUpdater);
  EXPECT_TRUE(sawInstalled) << "the installed executable was not started";

  // The installed copy must now be byte for byte the running build and remain executable.
  EXPECT_EQ(ReadFile(installed), ReadFile(tmpCopy));
  EXPECT_TRUE((fs::status(installed).permissions() & fs::perms::owner_exec) != fs::perms::none);
  std::string md5;
  ASSERT_TRUE(app::GetFileMd5(installed.string(), md5));

  const std::string log = LogText(home);
  // The date and time fields are padded with spaces, not zeros; each entry ends with CR LF, and
  // the run ends with the separator line.
  const std::string line = R"(\d{4}-[ \d]\d-[ \d]\d [ \d]\d:[ \d]\d:[ \d]\d : \tUpdateModule\t)";
  const std::regex expected(line + "Finish download,current file md5=" + md5 + "\r\n" + line +
                            R"(Update success\.Current Version:1\.0\.0\.0)" + "\r\n" + line +
                            "=====================\r\n");
  EXPECT_TRUE(std::regex_match(log, expected)) << log;
  // The replacement must leave no ".tmp-" file in the data folder.
  for (const auto& e : fs::directory_iterator(dataDir)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "temporary file left";
  }
}

TEST_F(FinishUpdate, FailedCopyIsLoggedAndNormalModeFollows) {
  const fs::path installed = dataDir / "mirelune-launcher";
  WriteFile(installed, "read-only build");
  ::chmod(installed.c_str(), 0555);  // read-only: the copy is refused

  const pid_t pid = Launch(tmpCopy, {"-d", installed.string()});
  const auto children = ReapAll(30);
  // Only the updater ends: after a failed copy no installed build is started.
  ASSERT_EQ(children.size(), 1u) << "nothing else may be started";
  EXPECT_EQ(children[0].pid, pid);
  // Normal mode follows; without a display it ends with its documented code 1.
  EXPECT_TRUE(WIFEXITED(children[0].status) && WEXITSTATUS(children[0].status) == 1);

  EXPECT_EQ(ReadFile(installed), "read-only build");
  const std::string log = LogText(home);
  const std::string line = R"(\d{4}-[ \d]\d-[ \d]\d [ \d]\d:[ \d]\d:[ \d]\d : \tUpdateModule\t)";
  // The code 13 is the errno value Linux gives for permission denied on the read-only file.
  EXPECT_TRUE(std::regex_match(
      log, std::regex(line + "Update failure\\.Error Code:13\r\n" + line + "=====================\r\n")))
      << log;
}

TEST_F(FinishUpdate, BareSwitchIsNormalModeAndTouchesNothing) {
  // A bare "-d" chooses normal mode, so no update log is created.
  const pid_t pid = Launch(tmpCopy, {"-d"});
  const auto children = ReapAll(30);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].pid, pid);
  EXPECT_FALSE(fs::exists(dataDir / "res" / "update.log"));
}
