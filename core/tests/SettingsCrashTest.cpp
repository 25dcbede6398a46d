// A settings save killed at any system call leaves the old file or the new
// one, byte for byte. strace kills the writer at the k-th call of one system
// call, for every k until a save runs through; every step of the save is the
// k-th call of some system call, so every point is covered.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Runs the probe under strace; true when it was killed, false when it ran to
// its end (the save completed).
bool KilledAt(const std::string& syscall, int k, const fs::path& file) {
  const std::string probe = testing_support::BuildPath("tests/ini_write_probe").string();
  const std::string cmd = "strace -qq -o /dev/null -e trace=" + syscall + " -e inject=" + syscall +
                          ":signal=KILL:when=" + std::to_string(k) + " " + probe + " '" + file.string() +
                          "' start 1001 2>/dev/null";
  const int status = std::system(cmd.c_str());
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

TEST(SettingsCrash, AKilledSaveLeavesTheOldOrTheNewFile) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  testing_support::TempHome home;
  const fs::path file = home.root() / "systemset.ini";
  // Large enough that the new text takes more than one buffer to write.
  const std::string oldText = "[Setting]\r\nscreentoggle=F10\r\n" + std::string(300000, ';') + "\r\n";
  const std::string newText = oldText + "start=1001\r\n";

  int kills = 0;
  for (const std::string syscall : {"openat", "write", "fchmod", "fsync", "close", "rename", "unlink"}) {
    for (int k = 1;; ++k) {
      testing_support::WriteFile(file, oldText);
      const bool killed = KilledAt(syscall, k, file);
      const std::string now = testing_support::ReadFile(file);
      ASSERT_TRUE(now == oldText || now == newText)
          << syscall << " #" << k << " left " << now.size() << " bytes of neither text";
      if (!killed) {
        EXPECT_EQ(now, newText) << "a save that ran through wrote the new text";
        break;
      }
      ++kills;
      ASSERT_LT(k, 200) << syscall << " never let the save finish";
    }
  }
  EXPECT_GT(kills, 10) << "the writer was really killed along the way";
}
