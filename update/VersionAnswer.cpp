#include "update/VersionAnswer.h"

#include <glib.h>

#include <cstddef>

#include "core/Text.h"

namespace update {
namespace {

// Characters are code points: the answer is UTF-8 text, and a continuation
// byte does not start a character of its own.
size_t CountChars(std::string_view text) {
  size_t n = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

bool AnswerMeansNoUpdate(std::string_view answer) {
  return CountChars(answer) <= 5 || app::LeadingInteger(answer) < 0;
}

std::string_view TrimAnswer(std::string_view answer) {
  while (!answer.empty() &&
         (answer.back() == ' ' || answer.back() == '\t' || answer.back() == '\r' || answer.back() == '\n'))
    answer.remove_suffix(1);
  return answer;
}

std::string_view LogExcerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back to the start of the character that would be cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool DownloadSchemeAllowed(std::string_view versionAddress, std::string_view downloadAddress) {
  const auto isHttps = [](std::string_view a) {
    return a.size() >= 8 && g_ascii_strncasecmp(a.data(), "https://", 8) == 0;
  };
  return !isHttps(versionAddress) || isHttps(downloadAddress);
}

}  // namespace update
