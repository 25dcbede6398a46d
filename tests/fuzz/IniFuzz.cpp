// The settings reader and writer: whatever a file holds, a value written is
// read back as written, every other value stays as it was, and writing the
// same value twice changes nothing more.
#include <cstdint>
#include <string>

#include "core/IniFile.h"
#include "core/Text.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A name the launcher could write and read back: one line, no blanks at its
// ends, and none of the characters that end a name.
bool IsPlainName(const std::string& s, const std::string& stops) {
  if (s.empty() || IsBlank(s.front()) || IsBlank(s.back())) return false;
  for (char c : s)
    if (c == '\r' || c == '\n' || c == '\0' || stops.find(c) != std::string::npos) return false;
  return true;
}

// A value that reads back unchanged: one line, no blanks at its ends, not in
// quotes, no longer than the cut.
bool IsPlainValue(const std::string& v) {
  if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()))) return false;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return false;
  for (char c : v)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return app::CutToChars(v, app::ini::kMaxValueChars) == v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto in = fuzz::SplitInput(data, size, 6);
  const std::string& text = in[0];
  const std::string& section = in[1];
  const std::string& key = in[2];
  const std::string& value = in[3];
  const std::string& otherSection = in[4];
  const std::string& otherKey = in[5];

  const std::string written = app::ini::Assign(text, section, key, value);
  FUZZ_CHECK(app::ini::Assign(written, section, key, value) == written);

  const bool plain =
      IsPlainName(section, "[]") && IsPlainName(key, "=") && key.front() != '[' && IsPlainValue(value);
  if (!plain) return 0;
  FUZZ_CHECK(app::ini::Lookup(written, section, key) == value);
  const bool same = EqualsNoCase(otherSection, section) && EqualsNoCase(Trim(otherKey), key);
  if (!same)
    FUZZ_CHECK(app::ini::Lookup(written, otherSection, otherKey) ==
               app::ini::Lookup(text, otherSection, otherKey));
  return 0;
}
