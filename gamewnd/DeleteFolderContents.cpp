#include "gamewnd/DeleteFolderContents.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "core/DebugOutput.h"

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

// A folder without owner write permission keeps its entries; a file without
// it is the "read-only" the user would have to clear by hand.
void MakeWritable(const fs::path& path, const fs::file_status& status) {
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  }
}

}  // namespace

void DeleteFolderContents(const fs::path& folder) {
  platform::OutputDebugString("开始清理" + folder.string() + "文件夹\r\n");
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (IsDesktopIni(name)) continue;
    std::error_code statusError;
    const fs::file_status status = fs::symlink_status(path, statusError);
    if (statusError) continue;
    if (fs::is_symlink(status)) {
      // Never follow a link: removing it leaves its target alone.
    } else {
      MakeWritable(path, status);
    }
    if (fs::is_directory(status)) {
      DeleteFolderContents(path);
      ::rmdir(path.c_str());
    } else if (::unlink(path.c_str()) != 0) {
      const int error = errno;
      platform::OutputDebugString("***********删除文件:" + name + "失败，错误代码:" + std::to_string(error) +
                                  "******************\r\n");
    }
  }
}

}  // namespace gamewnd
