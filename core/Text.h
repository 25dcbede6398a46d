#pragma once
// Text helpers for the boundaries where UTF-8 meets other encodings or limits.
#include <string>

namespace app {

// UTF-8 to UTF-16LE bytes (invalid sequences become U+FFFD).
std::string Utf8ToUtf16Le(const std::string& text);
// UTF-16LE bytes to UTF-8 (for tests and tools reading the log).
std::string Utf16LeToUtf8(const std::string& bytes);

// Cuts a UTF-8 text to at most `maxChars` code points, never inside one.
std::string CutToChars(const std::string& text, size_t maxChars);

}  // namespace app
