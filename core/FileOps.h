#pragma once
// File operations with the guarantees the launcher relies on.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Copies `src` over `dst` (replacing it) without ever leaving `dst`
// half-written: the bytes go to a temporary file in dst's folder, which is
// then renamed over dst. The copy keeps src's permission bits. A target
// without its owner-write bit counts as read-only and is refused (EACCES).
// Returns 0 on success, otherwise the errno of the failing step.
int CopyFileReplace(const std::string& src, const std::string& dst);

// Writes `data` to `path` through a temporary file renamed over it; the mode
// of an existing file is kept, a new file gets `newMode`. Returns 0 or errno.
int WriteFileAtomic(const std::string& path, const std::string& data, unsigned newMode = 0644);

// The file a path finally names: symbolic links are followed (also a link
// whose target does not exist yet, so a write creates that target), up to 40
// of them. A path that is no link comes back as it is; a loop gives "".
std::string ResolveLinks(const std::string& path);

// Writes all `len` bytes, going on after short writes and interruptions.
// False (errno set) on the first failing write.
bool WriteAll(int fd, const char* data, size_t len);

// The part of a path after its last "/" (the whole path when it has none).
std::string FileNameOf(const std::string& path);

// The folder of a path: the part before its last "/"; "/" for a path right
// below the root ("/x"), "." for a path without any "/".
std::string FolderOf(const std::string& path);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace platform
