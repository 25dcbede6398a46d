/*
 * Moves paths to the trash and sets GIO file metadata, both through a GFile made for the path.
 * Each GError is handed to a GErrorPtr so it is freed on every return.
 */
#include "core/Trash.h"

#include <gio/gio.h>

#include "core/GLibPtr.h"

namespace platform {

bool MoveToTrash(const std::string& path, std::string* error) {
  // An empty path fails at once and leaves *error untouched.
  if (path.empty()) return false;
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GError* raw = nullptr;
  const bool ok = g_file_trash(file.get(), nullptr, &raw);
  GErrorPtr err(raw);
  // The message is copied into *error while err still owns it; without a GError the text "unknown
  // error" is used.
  if (!ok && error) *error = err ? err->message : "unknown error";
  return ok;
}

bool MarkTrusted(const std::string& path) {
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GError* raw = nullptr;
  const bool ok = g_file_set_attribute_string(file.get(), "metadata::trusted", "true", G_FILE_QUERY_INFO_NONE,
                                              nullptr, &raw);
  GErrorPtr err(raw);
  return ok;
}

}  // namespace platform
