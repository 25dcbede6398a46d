#pragma once
// The launcher program as a test runs it: started as its own process with its
// output in a file, and the windows it has, as the X server sees them (its web
// processes: tests/support/ProcessTree.h).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/MainLoop.h"
#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace testing_support {

// Starts the built launcher with `args`, its standard output and error going
// to `output`. The environment (HOME, the display, VEX_PLATFORM_URL) is the
// test's.
inline pid_t StartLauncher(const std::filesystem::path& output, const std::vector<std::string>& args = {}) {
  const std::string exe = BuildPath("bin/mirelune-launcher").string();
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Ends the launcher with the test unless the test saw it end.
struct LauncherEnder {
  pid_t pid;
  bool ended = false;
  ~LauncherEnder() {
    if (!ended) EndProcess(pid);
  }
};

// The visible top-level windows of a process, as the X server has them.
inline std::vector<XWindowGeometry> VisibleWindows(pid_t pid) {
  std::vector<XWindowGeometry> out;
  const auto ids = XdotoolOutput({"search", "--onlyvisible", "--pid", std::to_string(pid)});
  if (!ids) return out;
  size_t pos = 0;
  while (pos < ids->size()) {
    const size_t nl = ids->find('\n', pos);
    const std::string id = ids->substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? ids->size() : nl + 1;
    if (id.empty()) continue;
    if (const auto g = XWindowGeometryOf(id)) out.push_back(*g);
  }
  return out;
}

// Whether the process shows a window `width` wide (and `height` high unless 0).
inline bool HasWindow(pid_t pid, int width, int height) {
  for (const auto& w : VisibleWindows(pid))
    if (w.width == width && (height == 0 || w.height == height)) return true;
  return false;
}

}  // namespace testing_support
