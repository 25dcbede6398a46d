// Unpacking the embedded default files into "res", guarded by the marker.
#include "login/UnpackDefaultFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "login/tests/LoginTestHome.h"
#include "tests/support/DefaultSettings.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

const std::string& kDefaults = testing_support::kDefaultSettings;

class Unpack : public ::testing::Test {
 protected:
  // tzset applies the new TZ to this process's local-time conversions, so the expected file time
  // is the same on any machine.
  void SetUp() override {
    LoginHome();
    ::setenv("TZ", "CST-8", 1);
    ::tzset();
    base = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    res = base / "res";
  }
  std::string Settings() const { return ReadFile(res / "systemset.ini"); }
  fs::path base, res;
};

// A failed stat gives 0, so a missing file fails the time check instead of reading an
// uninitialised struct.
std::time_t MTime(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mtim.tv_sec : 0;
}

TEST_F(Unpack, FreshFolderGetsTheDefaultsAndTheMarker) {
  ASSERT_EQ(kDefaults.size(), 137u);
  login::UnpackDefaultFiles(base.string());
  EXPECT_EQ(Settings(), kDefaults + "start=1001\r\n");
  const std::string icon = ReadFile(res / "uninstall.ico");
  EXPECT_EQ(icon.size(), 1150u);
  EXPECT_EQ(icon, ReadFile(SourcePath("res/art/uninstall.ico")));
  EXPECT_EQ(MTime(res / "uninstall.ico"), 1385090920);  // 2013-11-22 11:28:40 at UTC+8
  EXPECT_EQ(fs::status(res / "uninstall.ico").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// The marker counts when its value reads as the number 1001 once leading spaces, a plus sign,
// surrounding quotes and trailing text are dropped: "1001abc" reads as 1001 and counts, while
// "10010" does not. A run that unpacks writes the icon, removes data.zip and leaves settings that
// hold only the section header and start=1001.
TEST_F(Unpack, TheMarkerCountsByItsLeadingNumber) {
  struct Case {
    const char* value;
    bool done;
  };
  const Case cases[] = {{"1001", true},   {"  1001", true},  {"1001abc", true}, {"+1001", true},
                        {"1000", false},  {"-1", false},     {"", false},       {"abc", false},
                        {"10010", false}, {"\"1001\"", true}};  // quotes go, as with any value
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    fs::remove_all(res);
    const std::string settings = std::string("[Setting]\r\nstart=") + c.value + "\r\n";
    WriteFile(res / "systemset.ini", settings);
    WriteFile(res / "data.zip", "leftover");
    login::UnpackDefaultFiles(base.string());
    EXPECT_EQ(fs::exists(res / "uninstall.ico"), !c.done);
    EXPECT_EQ(fs::exists(res / "data.zip"), c.done);  // removed only on a run that unpacks
    EXPECT_EQ(Settings(), c.done ? settings : "[Setting]\r\nstart=1001\r\n");
  }
}

// The hand-written settings have no start line. The rerun puts the icon back and adds start=1001
// as the last line of [Setting], before the blank line, keeping comments, spacing around "=" and
// the other sections exactly as they were.
TEST_F(Unpack, ADeletedMarkerRestoresTheIconAndKeepsTheSettingsLineForLine) {
  login::UnpackDefaultFiles(base.string());
  const std::string custom =
      "; my keys\r\n[Info]\r\ncode=abc\r\n[Setting]\r\nscreentoggle = Ctrl+F9\r\nfullscreen=0\r\n"
      "\r\n[Extra]\r\nnote=keep me\r\n";
  WriteFile(res / "systemset.ini", custom);
  WriteFile(res / "uninstall.ico", "damaged");
  login::UnpackDefaultFiles(base.string());
  EXPECT_EQ(ReadFile(res / "uninstall.ico"), ReadFile(SourcePath("res/art/uninstall.ico")));
  EXPECT_EQ(Settings(),
            "; my keys\r\n[Info]\r\ncode=abc\r\n[Setting]\r\nscreentoggle = Ctrl+F9\r\nfullscreen=0\r\n"
            "start=1001\r\n\r\n[Extra]\r\nnote=keep me\r\n");
  // and with the marker back, a further run leaves even a damaged icon alone
  WriteFile(res / "uninstall.ico", "damaged");
  login::UnpackDefaultFiles(base.string());
  EXPECT_EQ(ReadFile(res / "uninstall.ico"), "damaged");
}

}  // namespace
