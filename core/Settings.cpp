#include "core/Settings.h"

#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/StringTable.h"
#include "core/Text.h"

namespace app {

// The path is formed anew on every call and nothing is cached, so an edit by
// hand between two calls is seen by the next read.
std::string SettingsFilePath() {
  return GetDataFolder() + LoadString(IDS_SETTINGS_FILE);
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
  const char* p = value.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+' || *p == '-') ++p;
  bool nonZero = false, digits = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    digits = true;
    nonZero = nonZero || *p != '0';
  }
  return digits && nonZero;
}

bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  return ini::WriteValue(SettingsFilePath(), section, key, value);
}

}  // namespace app
