#include "core/Settings.h"

#include "core/IniFile.h"
#include "core/InstallLayout.h"
#include "core/Text.h"

namespace app {

// Every read goes to the file and nothing of its contents is kept, so an edit
// by hand between two calls is seen by the next read.
std::string SettingsFilePath() {
  return InstallLayout::Current().settingsFile;
}

std::string ReadSetting(const std::string& section, const std::string& key, const std::string& def) {
  auto value = ini::ReadValue(SettingsFilePath(), section, key);
  return value ? *value : CutToChars(def, ini::kMaxValueChars);
}

bool ReadSettingFlag(const std::string& section, const std::string& key, bool def) {
  const auto value = ini::ReadValue(SettingsFilePath(), section, key);
  if (!value) return def;
  return ParseSettingFlag(*value);
}

bool ParseSettingFlag(const std::string& value) {
  return LeadingInteger(value) != 0;
}

bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  return ini::WriteValue(SettingsFilePath(), section, key, value);
}

}  // namespace app
