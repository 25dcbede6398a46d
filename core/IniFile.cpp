#include "core/IniFile.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/FileOps.h"
#include "core/Text.h"

namespace app::ini {
namespace {

// A settings file larger than this is treated as unreadable rather than
// pulled into memory whole.
constexpr std::streamoff kMaxFileBytes = 64 << 20;

struct Line {
  size_t begin;  // offset of the line's first byte
  size_t end;    // offset just past its content (before CR LF / LF)
  size_t next;   // offset of the next line
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    const size_t stop = nl == std::string::npos ? text.size() : nl;
    size_t end = stop;
    if (end > pos && text[end - 1] == '\r') --end;
    lines.push_back({pos, end, nl == std::string::npos ? text.size() : nl + 1});
    pos = lines.back().next;
  }
  return lines;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string> SectionName(std::string_view line) {
  const std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  const size_t close = t.find(']');
  return Trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key and raw value of a "key=value" line.
bool SplitEntry(std::string_view line, std::string& key, std::string& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

// Where a section's lines are: the header line index and one past its last line.
struct SectionSpan {
  size_t header;
  size_t end;
};

std::optional<SectionSpan> FindSection(const std::string& text, const std::vector<Line>& lines,
                                       const std::string& section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name =
        SectionName(std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (!name || !EqualsNoCase(*name, section)) continue;
    size_t j = i + 1;
    while (j < lines.size() &&
           !SectionName(std::string_view(text).substr(lines[j].begin, lines[j].end - lines[j].begin))) {
      ++j;
    }
    return SectionSpan{i, j};
  }
  return std::nullopt;
}

// Line breaks in a written name or value would smuggle in extra lines.
std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// A UTF-8 byte-order mark that editors put before the first line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool HasBom(const std::string& text) {
  return text.compare(0, kBom.size(), kBom) == 0;
}

std::optional<std::string> LookupWithoutBom(const std::string& text, const std::string& section,
                                            const std::string& key) {
  const auto lines = SplitLines(text);
  const auto span = FindSection(text, lines, section);
  if (!span) return std::nullopt;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    std::string k, v;
    if (SplitEntry(std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin), k, v) &&
        EqualsNoCase(k, Trim(key))) {
      return CutToChars(Unquote(v), kMaxValueChars);
    }
  }
  return std::nullopt;
}

std::string AssignWithoutBom(const std::string& text, const std::string& section, const std::string& key,
                             const std::string& value) {
  const std::string entry = OneLine(key) + "=" + OneLine(value);
  const auto lines = SplitLines(text);
  const auto span = FindSection(text, lines, section);
  if (!span) {
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + "[" + OneLine(section) + "]\r\n" + entry + "\r\n";
  }
  for (size_t i = span->header + 1; i < span->end; ++i) {
    std::string k, v;
    const Line& l = lines[i];
    if (SplitEntry(std::string_view(text).substr(l.begin, l.end - l.begin), k, v) &&
        EqualsNoCase(k, Trim(key))) {
      return text.substr(0, l.begin) + entry + text.substr(l.end);
    }
  }
  // A new key goes after the section's last non-blank line.
  size_t last = span->header;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    if (!Trim(std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) last = i;
  }
  const Line& after = lines[last];
  std::string out = text.substr(0, after.next);
  // The last line had no line end, or only a bare CR: the entry must not be
  // glued onto it.
  if (out.empty() || out.back() != '\n') out += "\r\n";
  return out + entry + "\r\n" + text.substr(after.next);
}

// Whether a line written for section/key would be found again by a read: a
// section name with a "]" or blanks at its ends, or a key with a "=" or a
// leading "[", would be read as something else, and every further write would
// add one more line.
bool ReadsBack(const std::string& section, const std::string& key) {
  const auto oneLine = [](const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; };
  return oneLine(section) && oneLine(key) && section.find(']') == std::string::npos &&
         Trim(section) == section && key.find('=') == std::string::npos && Trim(key).rfind('[', 0) != 0;
}

}  // namespace

std::optional<std::string> Lookup(const std::string& text, const std::string& section,
                                  const std::string& key) {
  return HasBom(text) ? LookupWithoutBom(text.substr(kBom.size()), section, key)
                      : LookupWithoutBom(text, section, key);
}

// The mark stays where it was: the rest of the file is kept byte for byte.
std::string Assign(const std::string& text, const std::string& section, const std::string& key,
                   const std::string& value) {
  if (!ReadsBack(section, key)) return text;
  if (!HasBom(text)) return AssignWithoutBom(text, section, key, value);
  return std::string(kBom) + AssignWithoutBom(text.substr(kBom.size()), section, key, value);
}

std::optional<std::string> ReadValue(const std::string& path, const std::string& section,
                                     const std::string& key) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return std::nullopt;
  const std::streamoff size = f.tellg();
  if (size < 0 || size > kMaxFileBytes) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  f.seekg(0);
  if (!f.read(text.data(), size)) return std::nullopt;
  return Lookup(text, section, key);
}

bool WriteValue(const std::string& givenPath, const std::string& section, const std::string& key,
                const std::string& value) {
  // A settings file kept as a link (a player's dotfiles) is written where the
  // link points; replacing the link itself would strand its target.
  if (!ReadsBack(section, key)) return false;
  const std::string path = platform::ResolveLinks(givenPath);
  if (path.empty()) return false;
  std::string text;
  if (platform::PathExists(path)) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = f ? static_cast<std::streamoff>(f.tellg()) : -1;
    // A file that exists but cannot be read is left alone rather than replaced.
    if (size < 0 || size > kMaxFileBytes) return false;
    text.resize(static_cast<size_t>(size));
    f.seekg(0);
    if (!f.read(text.data(), size)) return false;
  }
  return platform::WriteFileAtomic(path, Assign(text, section, key, value)) == 0;
}

}  // namespace app::ini
