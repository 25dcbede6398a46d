#include "gamewnd/DeleteFolderContents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "core/DebugOutput.h"
#include "core/UniqueFd.h"

namespace gamewnd {
namespace fs = std::filesystem;
namespace {

bool IsDesktopIni(const std::string& name) {
  static constexpr std::string_view kName = "desktop.ini";
  if (name.size() != kName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kName[i]) return false;
  }
  return true;
}

// The names in an open folder, read before anything in it is deleted.
std::vector<std::string> NamesIn(int dir) {
  std::vector<std::string> names;
  const int copy = ::dup(dir);
  if (copy < 0) return names;
  DIR* stream = ::fdopendir(copy);
  if (!stream) {
    ::close(copy);
    return names;
  }
  while (const dirent* e = ::readdir(stream)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(stream);
  return names;
}

void LogStart(const fs::path& shown) {
  platform::OutputDebugString("开始清理" + shown.string() + "文件夹\r\n");
}

// Empties the folder open as `dir`. Every step names its entry relative to
// an open folder and never follows a link: an entry swapped for a link to
// somewhere else meanwhile is at most unlinked itself, never walked into.
void EmptyFolder(int dir, const fs::path& shown) {
  for (const std::string& name : NamesIn(dir)) {
    if (IsDesktopIni(name)) continue;
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      LogStart(shown / name);
      platform::UniqueFd sub(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (sub.get() < 0) continue;
      // A folder without owner write permission would keep its entries.
      if (::fstat(sub.get(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
        ::fchmod(sub.get(), (st.st_mode & 07777) | S_IWUSR);
      EmptyFolder(sub.get(), shown / name);
      ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
    } else if (::unlinkat(dir, name.c_str(), 0) != 0) {
      const int error = errno;
      platform::OutputDebugString("***********删除文件:" + name + "失败，错误代码:" + std::to_string(error) +
                                  "******************\r\n");
    }
  }
}

}  // namespace

namespace {

// The folder a path finally names: links followed as far as it exists, then
// "." and ".." resolved, and no trailing separator.
fs::path RealFolder(const fs::path& path, std::error_code& ec) {
  fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
  if (!real.has_filename() && real.has_relative_path()) real = real.parent_path();
  return real;
}

}  // namespace

bool IsProtectedFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::path real = RealFolder(folder, ec);
  if (ec || real.empty() || real == real.root_path()) return true;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return false;
  const fs::path realHome = RealFolder(home, ec);
  if (ec) return false;
  // The home folder itself, or any folder that holds it.
  auto h = realHome.begin();
  for (auto f = real.begin(); f != real.end(); ++f, ++h) {
    if (h == realHome.end() || *f != *h) return false;
  }
  return true;
}

void DeleteFolderContents(const fs::path& folder) {
  LogStart(folder);
  if (IsProtectedFolder(folder)) {
    platform::OutputDebugString("***********拒绝清理" + folder.string() + "文件夹******************\r\n");
    return;
  }
  // The folder itself is the caller's choice and may be reached through a
  // link; only what lies below it is walked without following any.
  platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) EmptyFolder(dir.get(), folder);
}

void DeleteFolderContents(const fs::path& anchor, const fs::path& below) {
  const fs::path folder = anchor / below;
  LogStart(folder);
  if (below.is_absolute() || IsProtectedFolder(folder)) {
    platform::OutputDebugString("***********拒绝清理" + folder.string() + "文件夹******************\r\n");
    return;
  }
  platform::UniqueFd dir(::open(anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const fs::path& part : below) {
    if (dir.get() < 0) break;
    if (part == "." || part.empty()) continue;
    // ".." would climb out; a link would lead anywhere.
    if (part == "..") {
      dir = platform::UniqueFd();
      errno = EINVAL;
      break;
    }
    dir = platform::UniqueFd(
        ::openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  if (dir.get() < 0) {
    const int error = errno;
    platform::OutputDebugString("***********拒绝清理" + folder.string() +
                                "文件夹，错误代码:" + std::to_string(error) + "******************\r\n");
    return;
  }
  EmptyFolder(dir.get(), folder);
}

}  // namespace gamewnd
