#pragma once
// The freedesktop trash and GIO file metadata.
#include <string>

namespace platform {

// Moves a file or a whole folder tree into the user's trash (g_file_trash),
// with its .trashinfo record, so it can be restored. A symbolic link is moved
// as itself. Where no trash can be had for the file system this fails: it
// never falls back to a permanent delete. Returns false with GIO's message in
// *error when nothing was moved.
bool MoveToTrash(const std::string& path, std::string* error = nullptr);

// Marks a desktop entry as trusted (GIO attribute "metadata::trusted"), which
// file managers that show desktop icons ask for before they run it. Where the
// metadata store is not available (no GVfs) this quietly does nothing.
bool MarkTrusted(const std::string& path);

}  // namespace platform
