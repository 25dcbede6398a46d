/*
 * Starts, replaces and ends processes through POSIX calls. Each launcher builds a null-ended argv
 * whose first entry is the program path itself. Spawning passes the current environment and never
 * waits for the child. Replacing and exiting flush stdio first, because exec and _exit discard
 * buffered output.
 */
#include "core/Process.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

extern char** environ;

namespace platform {

bool SpawnDetached(const std::string& path, const std::vector<std::string>& args, int* error) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // Spawn and exec both need a null pointer to mark the end of argv.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn, not posix_spawnp, so `path` is used as given and no PATH search is made.
  const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error) *error = rc;
  return rc == 0;
}

int ReplaceProcess(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
  // execv returns only on failure, leaving errno set.
  return errno;
}

std::string GetModuleFileName() {
  char buf[PATH_MAX];
  // readlink writes no terminating NUL, so the returned length builds the string.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

void ExitProcessNow(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace platform
