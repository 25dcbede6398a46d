#pragma once
// Test programs that talk to the session bus run on one of their own:
// dbus-run-session starts a private bus for the program and ends it with the
// program, so no desktop's bus, watcher or panel takes part.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// Call first in main(). Unless this process is already the re-run under its
// private bus, it replaces itself by dbus-run-session running the same
// program with the same arguments; the exit code is the program's.
inline void RerunOnPrivateSessionBus(int argc, char** argv) {
  constexpr const char* kMark = "MRLN_TEST_PRIVATE_SESSION_BUS";
  const char* mark = std::getenv(kMark);
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (mark && *mark && address && *address) return;
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  ::setenv(kMark, "1", 1);
  std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--"), self};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  std::perror("dbus-run-session");
  std::exit(127);
}

}  // namespace testing_support
