#pragma once
// Other processes as /proc shows them: the descendants of a process, and how
// each is confined (the seccomp mode of its status).
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A line's value from /proc/PID/status ("" when the process or line is gone).
inline std::string ProcStatusField(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
    const auto value = line.find_first_not_of(" \t", field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

// The live (not yet reaped) processes below `root` (children, their
// children, ...) whose name is `comm` (as the kernel keeps it: its first 15
// bytes), in no particular order. The launcher's web processes are two levels
// down, inside bubblewrap's sandbox.
inline std::vector<pid_t> DescendantsNamed(pid_t root, const std::string& comm) {
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, std::string> name;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string id = entry.path().filename();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::atoi(id.c_str());
    parent[pid] = std::atoi(ProcStatusField(pid, "PPid").c_str());
    const std::string state = ProcStatusField(pid, "State");
    if (state.empty() || state[0] == 'Z' || state[0] == 'X') continue;
    name[pid] = ProcStatusField(pid, "Name");
  }
  std::vector<pid_t> found;
  for (const auto& [pid, its] : name) {
    if (its != comm.substr(0, 15)) continue;
    for (pid_t up = parent[pid]; up > 1; up = parent.count(up) ? parent[up] : 0) {
      if (up == root) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

}  // namespace testing_support
