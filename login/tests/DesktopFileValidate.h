#pragma once
// desktop-file-validate (desktop-file-utils), the reference checker of the
// desktop entry format, run on an entry the launcher wrote.
#include <glib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

// Empty when the entry passes and the checker has nothing to say (no error,
// warning or hint); otherwise what it said.
inline std::string DesktopFileComplaints(const std::filesystem::path& entry) {
  const char* argv[] = {"desktop-file-validate", entry.c_str(), nullptr};
  g_autofree gchar* out = nullptr;
  g_autofree gchar* err = nullptr;
  gint status = -1;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                    &err, &status, &error)) {
    std::string message = error->message;
    g_error_free(error);
    return "cannot run desktop-file-validate: " + message;
  }
  const std::string said = std::string(out ? out : "") + (err ? err : "");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) return {};
  return said.empty() ? "exit status " + std::to_string(status) : said;
}
