// The launcher program from login to quit, as a player drives it: the
// simulator's login page logs in by itself, the chat's notice opens the chat,
// the boss key hides and shows the main window, the cache is cleaned, and the quit
// prompt ends the program with 0. Whatever build runs it, its output must
// hold no sanitizer report and no GLib or GTK critical or warning; in the
// sanitizer build this is the whole normal flow under ASan and UBSan.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/LauncherProcess.h"
#include "tests/support/Processes.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using testing_support::HasWindow;
using testing_support::PumpUntil;
using testing_support::StartLauncher;
using testing_support::VisibleWindows;
using testing_support::XClick;

namespace {

// The lines of the program's output that report a fault.
std::vector<std::string> FaultLines(const std::string& output) {
  std::vector<std::string> faults;
  size_t pos = 0;
  while (pos < output.size()) {
    const size_t nl = output.find('\n', pos);
    const std::string line = output.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? output.size() : nl + 1;
    for (const char* mark :
         {"AddressSanitizer", "runtime error:", "LeakSanitizer", "-CRITICAL **", "-WARNING **"})
      if (line.find(mark) != std::string::npos) faults.push_back(line);
  }
  return faults;
}

TEST(WholeFlow, FromLoginToQuitWithoutAFault) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  testing_support::TempHome home;
  testing_support::SimProcess sim({"--auto-login", "2"});
  ::setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1);
  // Something for the cleaner to take: a file in the web cache folder.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const fs::path cacheFolder =
      (dataHome ? fs::path(dataHome) : fs::path(std::getenv("HOME")) / ".local/share") / "Vex/mrln/webcache";
  const fs::path output = home.root() / "launcher-output.txt";

  const pid_t pid = StartLauncher(output);
  testing_support::LauncherEnder ender{pid};

  // The login page logs in, the main window takes over the game address.
  ASSERT_TRUE(PumpUntil([&] {
    return !sim.RequestsTo("/game/play_gamecode").empty() && HasWindow(pid, 1280, 0);
  })) << "no main window with the game";
  fs::create_directories(cacheFolder);
  testing_support::WriteFile(cacheFolder / "stale-entry", "cached bytes");

  // The chat's agent speaks up; a click on the notice opens the chat.
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsTo("/vip/chat.html").empty(); }))
      << "the chat page was never asked for";
  ASSERT_TRUE(PumpUntil([&] {
    XClick(578 + 90, 3 + 12);
    return HasWindow(pid, 440, 413);
  })) << "the notice never opened the chat";

  // The boss key hides the main window and brings it back (the hotkey
  // leaves the chat window as it is).
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(PumpUntil([&] { return !HasWindow(pid, 1280, 0); })) << "the boss key hid nothing";
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(PumpUntil([&] { return HasWindow(pid, 1280, 0); })) << "the boss key brought nothing back";

  // The cache cleaner empties the web cache folder.
  XClick(1280 - 346 + 39, 3 + 12);
  ASSERT_TRUE(PumpUntil([&] { return !fs::exists(cacheFolder / "stale-entry"); })) << "the cache stayed";

  // The close button asks; OK ends the program with 0.
  XClick(1280 - 28 + 14, 3 + 13);
  const auto box = testing_support::FindXWindow({"--name", "关闭提示"});
  ASSERT_TRUE(box) << "no quit prompt";
  XClick(box->x + 36 + 41, box->y + 66 + 17);
  const auto status = testing_support::WaitForExit(pid, 30);
  ASSERT_TRUE(status) << "still running after OK";
  ender.ended = true;
  EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  if (WIFEXITED(*status)) {
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }

  const auto faults = FaultLines(testing_support::ReadFile(output));
  EXPECT_TRUE(faults.empty()) << faults.size()
                              << " fault lines, the first: " << (faults.empty() ? "" : faults[0]);
}

}  // namespace
