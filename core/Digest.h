#pragma once
// MD5 digests as 32 lowercase hexadecimal characters.
#include <string>

namespace app {

// Appends the MD5 of the file to `out`. The file is streamed in blocks, so any
// size works in constant memory. False (and `out` unchanged) when the file
// cannot be opened or read.
bool GetFileMd5(const std::string& path, std::string& out);

// Appends the MD5 of the text's bytes to `out`; `out` unchanged on failure.
bool GetTextMd5(const std::string& text, std::string& out);

}  // namespace app
