/*
 * Checks how screenshots are named and saved. A name is "Mirelune-" plus the local date and time,
 * with "-n" added for a nonzero n. SaveScreenshot writes the data under the first name not yet
 * taken in the folder, making the folder on the way. It returns the full path of the file it
 * wrote, or an empty string when nothing was saved.
 */
#include "gamewnd/ScreenshotFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "tests/support/TempHome.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// tm_year counts from 1900 and tm_mon from 0, so At(2026, 3, 4, ...) holds 126 and 2; every field
// not set here stays zero.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(ScreenshotFile, NamesCarryTheLocalTimeAndASuffixWhenTaken) {
  const struct {
    std::tm time;
    int n;
    const char* name;
  } rows[] = {
      {At(2024, 1, 31, 23, 59, 59), 0, "Mirelune-20240131-235959.png"},
      {At(2026, 3, 4, 5, 6, 7), 0, "Mirelune-20260304-050607.png"},
      {At(2026, 3, 4, 5, 6, 7), 1, "Mirelune-20260304-050607-1.png"},
      {At(2026, 3, 4, 5, 6, 7), 12, "Mirelune-20260304-050607-12.png"},
  };
  for (const auto& r : rows) EXPECT_EQ(gamewnd::ScreenshotFileName(r.time, r.n), r.name);
}

TEST(ScreenshotFile, SavingNeverReplacesAFile) {
  testing_support::TempHome home;
  ::setenv("TZ", "CST-8", 1);
  ::tzset();
  const std::time_t when = 1700000000;                            // 2023-11-15 06:13:20 at UTC+8
  const fs::path folder = home.root() / "Pictures" / "Mirelune";  // made on the way

  EXPECT_EQ(gamewnd::SaveScreenshot(folder.string(), when, "first"),
            (folder / "Mirelune-20231115-061320.png").string());
  // The player's own file with the next name stays as it is.
  WriteFile(folder / "Mirelune-20231115-061320-1.png", "mine");
  // The next free name is "-2": the player's "-1" is skipped as taken, so it is neither written
  // over nor where the search stops.
  EXPECT_EQ(gamewnd::SaveScreenshot(folder.string(), when, "second"),
            (folder / "Mirelune-20231115-061320-2.png").string());
  EXPECT_EQ(ReadFile(folder / "Mirelune-20231115-061320.png"), "first");
  EXPECT_EQ(ReadFile(folder / "Mirelune-20231115-061320-1.png"), "mine");
  EXPECT_EQ(ReadFile(folder / "Mirelune-20231115-061320-2.png"), "second");

  // Nothing to write, or no folder to be had: nothing saved, nothing left.
  EXPECT_EQ(gamewnd::SaveScreenshot(folder.string(), when + 1, ""), "");
  WriteFile(home.root() / "blocked", "a file where a folder should be");
  EXPECT_EQ(gamewnd::SaveScreenshot((home.root() / "blocked" / "Mirelune").string(), when, "x"), "");
  // Exactly the three earlier files remain: the empty save left no file for 06:13:21, and the
  // blocked save's path lies outside this folder.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  EXPECT_EQ(names.size(), 3u);
  ::unsetenv("TZ");
}

}  // namespace
