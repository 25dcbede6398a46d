/*
 * Keeps the session autostart entry in step with a yes/no wish. The entry is a plain desktop entry
 * for the installed program plus the GNOME autostart key. Syncing either unlinks the file or
 * writes it, but only when its current text differs.
 */
#include "login/AutostartEntry.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/StringTable.h"
#include "login/CreateShortcut.h"

namespace login {

std::string AutostartEntryPath() {
  return app::InstallLayout::Current().autostartEntry;
}

std::string AutostartEntryText(const std::string& installed, const std::string& icon) {
  std::string text = DesktopEntryText(app::LoadString(app::IDS_PRODUCT_NAME), installed, "", icon);
  text += "X-GNOME-Autostart-enabled=true\n";
  return text;
}

bool SyncAutostartEntry(bool wanted, const std::string& installed, const std::string& icon) {
  if (!wanted) return RemoveAutostartEntry();
  const std::string path = AutostartEntryPath();
  const std::string text = AutostartEntryText(installed, icon);
  // An entry that already has this exact text is left untouched, so repeated starts do not rewrite
  // it.
  if (platform::ReadWholeFile(path) == text) return true;
  // The autostart folder may not exist yet on a fresh account.
  g_mkdir_with_parents(platform::FolderOf(path).c_str(), 0700);
  return platform::WriteFileAtomic(path, text, 0644) == 0;
}

bool RemoveAutostartEntry() {
  // Ours alone, made from a setting: it goes for good, not to the trash.
  return ::unlink(AutostartEntryPath().c_str()) == 0 || errno == ENOENT;
}

}  // namespace login
