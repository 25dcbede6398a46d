#pragma once
// The per-user settings file, data folder + "res//systemset.ini", read and
// written with the profile-string rules (see IniFile.h).
#include <string>

namespace app {

// The value of the key, or `def` when the file, the section or the key is
// missing. At most 259 characters.
std::string ReadSetting(const std::string& section, const std::string& key, const std::string& def);

// Sets the key; creates file, section and key when missing, keeps every other
// line. The file is replaced atomically. True when written.
bool WriteSetting(const std::string& section, const std::string& key, const std::string& value);

// data folder + "res//systemset.ini"
std::string SettingsFilePath();

}  // namespace app
