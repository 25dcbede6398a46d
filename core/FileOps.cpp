/*
 * Provides path splitting, whole-file reads and replacement of files that never exposes a partial
 * target. CopyFileReplace and WriteFileAtomic share one path. MakeTempBeside creates a hidden
 * temporary in the target's folder, WriteAll fills it, and CommitTemp sets its mode, syncs it,
 * closes it and renames it over the target, unlinking the temporary on failure. Keeping the
 * temporary in the same folder keeps the rename on one file system. Errors come back as errno
 * values, with 0 for success.
 */
#include "core/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/UniqueFd.h"

namespace platform {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // Examples: "a/b" gives "a", "/x" gives "/", and "x" gives ".".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // One read of the whole size: builds a benchmark serves are a gibibyte.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // Opening with ios::ate puts the position at the end, so tellg gives the size, or -1 on failure.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  // A file that shrinks between tellg and the read makes the read fail, which gives nothing.
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

namespace {

// Creates a unique temporary file next to `target`; returns its fd and path.
int MakeTempBeside(const std::string& target, std::string& tmpPath) {
  // Example: target "/opt/game/run" yields "/opt/game/.run.tmp-XXXXXX", and mkstemp replaces the
  // six X's.
  std::string pattern = FolderOf(target) + "/." + FileNameOf(target) + ".tmp-XXXXXX";
  // mkstemp rewrites the pattern in place, so it gets a writable, NUL-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkstemp(buf.data());
  if (fd >= 0) tmpPath.assign(buf.data());
  return fd;
}

// Finishes a temporary file: mode, flush to disk, rename over the target.
int CommitTemp(UniqueFd& tmp, const std::string& tmpPath, const std::string& target, mode_t mode) {
  int err = 0;
  // The first failure's errno is kept; the later steps still run so the fd is closed and the
  // temporary removed.
  if (::fchmod(tmp.get(), mode) != 0 || ::fsync(tmp.get()) != 0) err = errno;
  // Releasing the fd lets close's own error be checked here.
  const int fd = tmp.release();
  if (::close(fd) != 0 && err == 0) err = errno;
  // The rename runs only when every earlier step succeeded, so the target is either replaced by a
  // complete, synced file or left as it was.
  if (err == 0 && ::rename(tmpPath.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(tmpPath.c_str());
  return err;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    const ssize_t n = ::write(fd, data, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that returns 0 for a nonzero length would loop forever.
    if (n == 0) {  // no progress: give up rather than spin
      errno = EIO;
      return false;
    }
    data += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

int CopyFileReplace(const std::string& src, const std::string& dst) {
  UniqueFd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return errno;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return errno;
  struct stat dstSt {};
  // A missing target is accepted. An existing directory, or a target without its owner-write bit,
  // is refused before any temporary is made.
  if (::stat(dst.c_str(), &dstSt) == 0) {
    if (S_ISDIR(dstSt.st_mode)) return EISDIR;
    if ((dstSt.st_mode & S_IWUSR) == 0) return EACCES;  // read-only target
  }
  std::string tmpPath;
  UniqueFd out(MakeTempBeside(dst, tmpPath));
  if (out.get() < 0) return errno;
  std::vector<char> buf(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in.get(), buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::unlink(tmpPath.c_str());
      return err;
    }
    if (n == 0) break;
    if (!WriteAll(out.get(), buf.data(), static_cast<size_t>(n))) {
      const int err = errno;
      ::unlink(tmpPath.c_str());
      return err;
    }
  }
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  return CommitTemp(out, tmpPath, dst, st.st_mode & 07777);
}

int WriteFileAtomic(const std::string& path, const std::string& data, unsigned newMode) {
  mode_t mode = newMode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::string tmpPath;
  UniqueFd out(MakeTempBeside(path, tmpPath));
  if (out.get() < 0) return errno;
  if (!WriteAll(out.get(), data.data(), data.size())) {
    const int err = errno;
    ::unlink(tmpPath.c_str());
    return err;
  }
  return CommitTemp(out, tmpPath, path, mode);
}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  // Each pass resolves one link. A cycle never reaches a non-link, so after 40 hops "" comes back.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // An lstat failure, for a path that does not exist, also returns `current`, which is how a
    // dangling link's target is returned.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // For a link, st_size is the target's length; a size of 0 falls back to 255. The extra byte
    // detects truncation: a readlink that fills the whole buffer means the target grew, and ""
    // comes back.
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return "";
    const std::string to(target.data(), static_cast<size_t>(n));
    // A relative target is resolved from the link's own folder: link "/a/b" pointing to "../c"
    // becomes "/a/../c".
    current = (!to.empty() && to[0] == '/') ? to : FolderOf(current) + "/" + to;
  }
  return "";
}

bool PathExists(const std::string& path) {
  struct stat st {};
  // stat follows links, so a dangling link counts as missing.
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
