#include "login/AutostartEntry.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileOps.h"
#include "core/StringTable.h"
#include "login/CreateShortcut.h"

namespace login {
namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  gchar* data = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(path.c_str(), &data, &size, nullptr)) return false;
  out.assign(data, size);
  g_free(data);
  return true;
}

}  // namespace

std::string AutostartEntryPath() {
  return std::string(g_get_user_config_dir()) + "/autostart/mirelune-launcher.desktop";
}

std::string AutostartEntryText(const std::string& installed, const std::string& icon) {
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=" + EscapeValue(app::LoadString(app::IDS_PRODUCT_NAME)) + "\n";
  text += "Exec=" + ExecLine(installed, "") + "\n";
  if (!icon.empty()) text += "Icon=" + EscapeValue(icon) + "\n";
  text += "Terminal=false\n";
  text += "X-GNOME-Autostart-enabled=true\n";
  return text;
}

bool SyncAutostartEntry(bool wanted, const std::string& installed, const std::string& icon) {
  if (!wanted) return RemoveAutostartEntry();
  const std::string path = AutostartEntryPath();
  const std::string text = AutostartEntryText(installed, icon);
  std::string existing;
  if (ReadWholeFile(path, existing) && existing == text) return true;
  g_mkdir_with_parents(FolderOf(path).c_str(), 0700);
  return platform::WriteFileAtomic(path, text, 0644) == 0;
}

bool RemoveAutostartEntry() {
  // Ours alone, made from a setting: it goes for good, not to the trash.
  return ::unlink(AutostartEntryPath().c_str()) == 0 || errno == ENOENT;
}

}  // namespace login
