#pragma once
// A small INI engine with the rules of the Windows profile-string functions:
// section and key names match without regard to ASCII case, blanks around
// names and values are dropped, one pair of enclosing quotes is removed, values
// are cut at 259 characters (never inside a UTF-8 sequence); a write replaces
// or adds one line and keeps every other line byte for byte, with CR LF ends.
// A UTF-8 byte-order mark before the first line is read past and kept.
#include <optional>
#include <string>

namespace app::ini {

inline constexpr size_t kMaxValueChars = 259;

// Looks the key up in the text of an INI file.
std::optional<std::string> Lookup(const std::string& text, const std::string& section,
                                  const std::string& key);

// Returns the text with section/key set to value; the text unchanged when the
// names could not be read back (a section with "]", CR, LF or blanks at its
// ends; a key with "=", CR, LF or a leading "[").
std::string Assign(const std::string& text, const std::string& section, const std::string& key,
                   const std::string& value);

// Reads from / writes to a file; a write goes through a temporary file that is
// renamed over the old one; a file reached through symbolic links is written
// where they lead, the links stay. ReadValue returns nullopt for a missing or
// unreadable file; WriteValue returns false when the file cannot be written
// or the names could not be read back.
std::optional<std::string> ReadValue(const std::string& path, const std::string& section,
                                     const std::string& key);
bool WriteValue(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value);

}  // namespace app::ini
