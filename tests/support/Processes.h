#pragma once
// Starting the launcher (or a probe) from a test as its own process, and
// collecting the processes it starts in turn. The test process becomes a
// subreaper, so a grandchild whose parent has ended comes back to it.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  int status;
};

// Waits for children and adopted orphans until none is left or the time is
// up, and reports each with the name it ran under.
inline std::vector<EndedProcess> ReapAll(int seconds) {
  std::vector<EndedProcess> out;
  for (int i = 0; i < seconds * 20; ++i) {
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

}  // namespace testing_support
