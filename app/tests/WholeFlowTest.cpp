// The launcher program from login to quit, as a player drives it: the
// simulator's login page logs in by itself, the chat's notice opens the chat,
// the boss key hides and shows everything, the cache is cleaned, and the quit
// prompt ends the program with 0. Whatever build runs it, its output must
// hold no sanitizer report and no GLib or GTK critical or warning; in the
// sanitizer build this is the whole normal flow under ASan and UBSan.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/MainLoop.h"
#include "tests/support/Processes.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using testing_support::PumpUntil;
using testing_support::XClick;
using testing_support::XWindowGeometry;

namespace {

// Starts the launcher with its output going to `output`.
pid_t StartLauncher(const fs::path& output) {
  const std::string exe = testing_support::BuildPath("bin/mirelune-launcher").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(exe.c_str(), exe.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

// The visible top-level windows of a process, as the X server has them.
std::vector<XWindowGeometry> VisibleWindows(pid_t pid) {
  std::vector<XWindowGeometry> out;
  const auto ids = testing_support::XdotoolOutput({"search", "--onlyvisible", "--pid", std::to_string(pid)});
  if (!ids) return out;
  size_t pos = 0;
  while (pos < ids->size()) {
    const size_t nl = ids->find('\n', pos);
    const std::string id = ids->substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? ids->size() : nl + 1;
    if (id.empty()) continue;
    const auto shell = testing_support::XdotoolOutput({"getwindowgeometry", "--shell", id});
    if (!shell) continue;
    auto value = [&](const std::string& key) {
      const auto at = shell->find("\n" + key + "=");
      return at == std::string::npos ? 0 : std::atoi(shell->c_str() + at + key.size() + 2);
    };
    out.push_back({id, value("X"), value("Y"), value("WIDTH"), value("HEIGHT")});
  }
  return out;
}

bool HasWindow(pid_t pid, int width, int height) {
  for (const auto& w : VisibleWindows(pid))
    if (w.width == width && (height == 0 || w.height == height)) return true;
  return false;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000) {
  return PumpUntil(
      [&] {
        if (condition()) return true;
        testing_support::PumpFor(100);
        return false;
      },
      timeoutMs);
}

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
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  const fs::path cacheFolder =
      (cacheHome ? fs::path(cacheHome) : fs::path(std::getenv("HOME")) / ".cache") / "Vex/mrln/webkit";
  const fs::path output = home.root() / "launcher-output.txt";

  const pid_t pid = StartLauncher(output);
  struct Ender {
    pid_t pid;
    bool ended = false;
    ~Ender() {
      if (!ended) testing_support::EndProcess(pid);
    }
  } ender{pid};

  // The login page logs in, the main window takes over the game address.
  ASSERT_TRUE(WaitFor([&] {
    return !sim.RequestsTo("/game/play_gamecode").empty() && HasWindow(pid, 1280, 0);
  })) << "no main window with the game";
  fs::create_directories(cacheFolder);
  testing_support::WriteFile(cacheFolder / "stale-entry", "cached bytes");

  // The chat's agent speaks up; a click on the notice opens the chat.
  ASSERT_TRUE(WaitFor([&] { return !sim.RequestsTo("/vip/chat.html").empty(); }))
      << "the chat page was never asked for";
  ASSERT_TRUE(WaitFor([&] {
    XClick(578 + 90, 3 + 12);
    return HasWindow(pid, 440, 413);
  })) << "the notice never opened the chat";

  // The boss key hides every window, and brings them back.
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows(pid).empty(); })) << "the boss key hid nothing";
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(WaitFor([&] { return HasWindow(pid, 1280, 0); })) << "the boss key brought nothing back";

  // The cache cleaner empties the web cache folder.
  XClick(1280 - 346 + 39, 3 + 12);
  ASSERT_TRUE(WaitFor([&] { return !fs::exists(cacheFolder / "stale-entry"); })) << "the cache stayed";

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
