#pragma once
// Text helpers for the boundaries where UTF-8 meets other encodings or limits.
#include <string>
#include <string_view>

namespace app {

// UTF-8 to UTF-16LE bytes (invalid sequences become U+FFFD).
std::string Utf8ToUtf16Le(const std::string& text);
// UTF-16LE bytes to UTF-8 (for tests and tools reading the log).
std::string Utf16LeToUtf8(const std::string& bytes);

// The leading decimal integer of a text, as C's atoll reads it: blanks, then
// an optional sign, then digits; 0 when there are none. A number too large
// for the type stops growing, so its sign and whether it is 0 stay right.
long long LeadingInteger(std::string_view text);

// Cuts a UTF-8 text to at most `maxChars` code points, never inside one.
std::string CutToChars(const std::string& text, size_t maxChars);

}  // namespace app
