/*
 * Tests the update log: the line format with space-padded fields, the UTF-8 and UTF-16LE
 * conversions, appending CR LF lines without a byte-order mark into res/update.log, and that a
 * failed rollback is logged with its reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "core/Paths.h"
#include "core/UpdateTrial.h"
#include "core/tests/AppTestHome.h"

using namespace app;
namespace fs = std::filesystem;
using testing_support::ReadFile;

TEST(Log, LineFormatPadsWithSpaces) {
  // tm_mon counts from 0 and tm_year from 1900, so month 3 prints as " 4" and the year as 2016; a
  // null time prints zeros for the date and -1 for the time fields.
  std::tm t{};
  t.tm_year = 2016 - 1900;
  t.tm_mon = 3;
  t.tm_mday = 25;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  EXPECT_EQ(FormatLogLine(&t, "hello"), "2016- 4-25  9: 5: 3 : \tUpdateModule\thello");
  EXPECT_EQ(FormatLogLine(nullptr, "x"), " 0- 0- 0 -1:-1:-1 : \tUpdateModule\tx");
}

TEST(Log, Utf16RoundTrip) {
  for (std::string s : {"", "plain", "卸载-Mirelune", "emoji \xF0\x9F\x98\x80"}) {
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(s)), s);
  }
  // UTF-16LE: each ASCII character is followed by a zero byte.
  EXPECT_EQ(Utf8ToUtf16Le("A"), std::string("A\0", 2));
  // A lead byte with no continuation becomes U+FFFD instead of failing the conversion.
  EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("bad \xC3 byte")), "bad \xEF\xBF\xBD byte");
}

TEST(Log, AppendsUtf16LinesWithCrLf) {
  // The shared home must exist before the data folder is first worked out.
  AppHome();
  const fs::path res = (AppHome().data() / "Vex/mrln") / "res";
  fs::remove_all(res);
  // Without the res folder WriteLog fails with -1 and does not create it.
  EXPECT_EQ(WriteLog("no folder yet"), -1);
  fs::create_directories(res);
  ASSERT_EQ(WriteLog("first"), 0);
  ASSERT_EQ(WriteLog("第二行"), 0);
  const std::string raw = ReadFile(res / "update.log");
  ASSERT_GE(raw.size(), 2u);
  EXPECT_NE(raw.substr(0, 2), "\xFF\xFE") << "no byte-order mark";
  const std::string text = Utf16LeToUtf8(raw);
  const auto first = text.find("\tUpdateModule\tfirst\r\n");
  const auto second = text.find("\tUpdateModule\t第二行\r\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_EQ(text.back(), '\n');
  // CR and LF each end in a zero byte, as UTF-16LE.
  EXPECT_EQ(raw.substr(raw.size() - 4), std::string("\r\0\n\0", 4));
}

// A rollback that cannot put the previous build back leaves the new build in
// place; the log says so and why.
TEST(Log, AFailedRollbackIsLoggedWithItsReason) {
  const fs::path res = AppHome().data() / "Vex/mrln/res";
  fs::create_directories(res);
  // Only this test's lines are then in the log.
  fs::remove(res / "update.log");
  const fs::path folder = AppHome().root() / "rollback";
  fs::remove_all(folder);
  // A non-empty folder where the program should be: the rename over it fails.
  testing_support::WriteFile(folder / "prog" / "inside", "x");
  testing_support::WriteFile(folder / "prog.previous", "the previous build");
  const std::string installed = (folder / "prog").string();
  EXPECT_FALSE(RestoreBackup(installed, "a test"));
  const std::string log = Utf16LeToUtf8(ReadFile(res / "update.log"));
  // The line names the reason, the backup path and the installed path, followed by the failure
  // text.
  EXPECT_NE(log.find("Update rollback failed:a test, " + installed + ".previous could not replace " +
                     installed + ": "),
            std::string::npos)
      << log;
  // A failed rollback must not also be logged as a success.
  EXPECT_EQ(log.find("the previous build is back"), std::string::npos) << log;
}
