#include "vipchat/BridgeRules.h"

#include <glib.h>

namespace vipchat {

namespace {

bool Shown(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string SanitizeAgentName(std::string_view raw) {
  std::string out;
  std::size_t kept = 0;
  const char* p = raw.data();
  const char* const end = p + raw.size();
  while (p < end && kept < kMaxNameCharacters) {
    // A zero byte is a control character; anything that is not UTF-8 goes
    // byte by byte.
    const gunichar c = *p ? g_utf8_get_char_validated(p, end - p) : 0;
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++p;
      continue;
    }
    const char* next = c ? g_utf8_next_char(p) : p + 1;
    if (Shown(c)) {
      out.append(p, next);
      ++kept;
    }
    p = next;
  }
  return out;
}

}  // namespace vipchat
