#pragma once
// Starting the launcher (or a probe) from a test as its own process, and
// collecting the processes it starts in turn. The one place tests wait for
// children: a test process that is a subreaper gets back a grandchild whose
// parent has ended, and reaps it here too.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Makes this process the reaper of orphaned descendants while it lives.
class SubreaperScope {
 public:
  SubreaperScope() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~SubreaperScope() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  SubreaperScope(const SubreaperScope&) = delete;
  SubreaperScope& operator=(const SubreaperScope&) = delete;
};

// Starts `exe` with `args`; with `withDisplay` false the child sees no X or
// Wayland display.
inline pid_t Launch(const std::filesystem::path& exe, const std::vector<std::string>& args,
                    bool withDisplay = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!withDisplay) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
    }
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

struct EndedProcess {
  pid_t pid;
  std::string comm;  // the executable's name, at most 15 characters
  int status;        // as waitpid reports it
};

// Waits for children and adopted orphans until `count` have ended, none is
// left, or `seconds` passed without one ending; reports each with the name it
// ran under. A test that keeps a child of its own running (a simulator) gives
// the number it expects.
inline std::vector<EndedProcess> ReapAll(int seconds,
                                         std::size_t count = std::numeric_limits<std::size_t>::max()) {
  std::vector<EndedProcess> out;
  for (int i = 0; i < seconds * 20 && out.size() < count; ++i) {
    siginfo_t info{};
    const int rc = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT);
    if (rc == 0 && info.si_pid != 0) {
      EndedProcess p{info.si_pid, {}, 0};
      std::ifstream comm("/proc/" + std::to_string(info.si_pid) + "/comm");
      std::getline(comm, p.comm);
      waitpid(info.si_pid, &p.status, 0);
      out.push_back(p);
      i = 0;
      continue;
    }
    if (rc != 0 && errno == ECHILD) break;  // nobody left to wait for
    usleep(50000);
  }
  return out;
}

// Waits up to `seconds` for the child `pid`; its wait status, or nothing
// while it still runs.
inline std::optional<int> WaitForExit(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0) return std::nullopt;  // not (or no longer) our child
    ::usleep(50000);
  }
  return std::nullopt;
}

// Ends (SIGKILL) every process whose executable is `exe`: what a test
// started from a file of its own temporary home, however it was started.
inline void EndProcessesRunning(const std::filesystem::path& exe) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code linkError;
    if (std::filesystem::read_symlink(entry.path() / "exe", linkError) == exe)
      ::kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
  }
}

// Ends the child `pid` with `signal` and reaps it.
inline void EndProcess(pid_t pid, int signal = SIGKILL) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

}  // namespace testing_support
