#pragma once
// Whether WebKit's sandbox can start on this system. WebKit runs each web
// process inside bubblewrap with a seccomp filter and a filtering D-Bus proxy,
// and ends the whole program when it cannot spawn one; so the launcher asks
// first, with a sandbox of its own made by the same programs, and runs its
// pages without the sandbox only where that fails.
#include <optional>
#include <string>

namespace platform {

// Where WebKit looks for the two programs (fixed when WebKit is built).
inline constexpr const char* kBubblewrapPath = "/usr/bin/bwrap";
inline constexpr const char* kDBusProxyPath = "/usr/bin/xdg-dbus-proxy";

// Nothing when a sandbox can start here; otherwise why not, one short line.
// Starts `bubblewrap` once (a few milliseconds) and waits for it.
std::optional<std::string> SandboxProblem(const std::string& bubblewrap = kBubblewrapPath,
                                          const std::string& dbusProxy = kDBusProxyPath);

}  // namespace platform
