/*
 * Checks whether a sandbox can start, from cheapest check to costliest: both programs must be
 * executable, the kernel must know seccomp, and a trial bubblewrap run of `true` with every
 * namespace unshared must exit with status 0. The first failing check returns its reason as text;
 * passing them all returns nothing.
 */
#include "core/Bubblewrap.h"

#include <glib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/GLibPtr.h"

namespace platform {

std::optional<std::string> SandboxProblem(const std::string& bubblewrap, const std::string& dbusProxy) {
  // Both paths are checked for execute permission only; the D-Bus proxy itself is never run here.
  for (const std::string* program : {&bubblewrap, &dbusProxy}) {
    if (access(program->c_str(), X_OK) != 0) return *program + " is missing";
  }
  // WebKit filters the web processes' system calls; a kernel without seccomp
  // answers EINVAL here.
  if (prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 && errno == EINVAL) return "the kernel has no seccomp";

  // The namespaces WebKit asks for, and more: if this sandbox starts, its does.
  const char* argv[] = {bubblewrap.c_str(),
                        "--unshare-all",
                        "--die-with-parent",
                        "--ro-bind",
                        "/",
                        "/",
                        "--proc",
                        "/proc",
                        "--dev",
                        "/dev",
                        "true",
                        nullptr};
  int status = 0;
  GError* raw = nullptr;
  const gboolean spawned =
      g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                   static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                   nullptr, nullptr, nullptr, &status, &raw);
  // Ownership is taken right after the call, so `raw` is freed on every return below. `error` is
  // dereferenced only when spawning failed, which is when g_spawn_sync fills it.
  GErrorPtr error(raw);
  if (!spawned) return bubblewrap + " cannot be started: " + error->message;
  // The wait status is decoded with the standard macros: a child killed by a signal reports that
  // signal's number, and a nonzero exit reports its code.
  if (!WIFEXITED(status)) return bubblewrap + " ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0)
    return bubblewrap + " cannot make a sandbox here (exit status " + std::to_string(WEXITSTATUS(status)) +
           ")";
  return std::nullopt;
}

}  // namespace platform
