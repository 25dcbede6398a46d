#pragma once
// Starting other programs the way the launcher hands over between processes:
// an explicit argument vector (never a shell), the caller's environment and
// working folder, and nobody waiting for the child.
#include <string>
#include <vector>

namespace platform {

// Starts `path` with argv = {path, args...}. Returns false (errno in *error)
// when the program could not be started.
bool SpawnDetached(const std::string& path, const std::vector<std::string>& args, int* error = nullptr);

// Replaces this process with `path` (argv = {path, args...}); returns only
// when that failed, with the errno value.
int ReplaceProcess(const std::string& path, const std::vector<std::string>& args);

// The running executable's own path (/proc/self/exe).
std::string GetModuleFileName();

// Ends the process at once with the given code: no window teardown, no
// static destructors, no atexit handlers.
[[noreturn]] void ExitProcessNow(int code);

}  // namespace platform
