#pragma once
// The per-user settings file, data folder + "res//systemset.ini", read and
// written with the profile-string rules (see IniFile.h).
#include <string>

namespace app {

// The value of the key, or `def` when the file, the section or the key is
// missing. At most 259 characters.
std::string ReadSetting(const std::string& section, const std::string& key, const std::string& def);

// A switch such as "soundoff=1": on when the value starts with a decimal
// number other than 0 (blanks before it allowed), off for 0, an empty value
// or any other text; `def` when the key is missing.
bool ReadSettingFlag(const std::string& section, const std::string& key, bool def = false);
// The rule above for one value.
bool ParseSettingFlag(const std::string& value);

// Sets the key; creates file, section and key when missing, keeps every other
// line. The file is replaced atomically. True when written.
bool WriteSetting(const std::string& section, const std::string& key, const std::string& value);

// data folder + "res//systemset.ini"
std::string SettingsFilePath();

}  // namespace app
