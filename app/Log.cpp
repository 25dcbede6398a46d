/*
 * Turns a message into a timestamped log line and appends it to res/update.log in the data folder.
 * WriteLog gets local time, builds the line with FormatLogLine, adds CRLF and encodes the whole
 * line as UTF-16LE through Utf8ToUtf16Le before writing. Utf16LeToUtf8 does the reverse, for
 * reading such text back. Bad UTF-8 or lone surrogates become U+FFFD, so conversion never fails.
 */
#include "app/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/Paths.h"

namespace app {
namespace {

// Low byte first: unit 0x00E9 becomes the bytes E9 00.
void PutUnit(std::string& out, unsigned unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// The value range picks a 1 to 4 byte form; U+00E9 gives 0xC0|(0xE9>>6)=C3, then
// 0x80|(0xE9&0x3F)=A9.
void PutUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at text[i]; advances i. Invalid input gives U+FFFD.
unsigned NextCodePoint(const std::string& text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  int len = 0;
  unsigned cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text consumes only its lead byte.
  if (i + len > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    // Only the lead byte is consumed, so the stray byte is decoded again as the start of the next
    // code point.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin rejects overlong forms: C0 80 decodes to 0, below 0x80, so it gives U+FFFD after
  // consuming both bytes.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace

std::string Utf8ToUtf16Le(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    const unsigned cp = NextCodePoint(text, i);
    // U+1F600 minus 0x10000 is 0xF600; 0xF600>>10 is 0x3D, giving 0xD83D, and 0xF600&0x3FF is
    // 0x200, giving 0xDE00.
    if (cp >= 0x10000) {
      PutUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
      PutUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      PutUnit(out, cp);
    }
  }
  return out;
}

std::string Utf16LeToUtf8(const std::string& bytes) {
  std::string out;
  // An odd trailing byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const unsigned lo = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    PutUtf8(out, u);
  }
  return out;
}

std::string FormatLogLine(const std::tm* t, const std::string& message) {
  // A failed conversion prints -1 for the time fields and 0 for the date.
  const int year = t ? t->tm_year + 1900 : 0;
  const int month = t ? t->tm_mon + 1 : 0;
  const int day = t ? t->tm_mday : 0;
  const int hour = t ? t->tm_hour : -1;
  const int minute = t ? t->tm_min : -1;
  const int second = t ? t->tm_sec : -1;
  char head[64];
  // %2d only pads, so May prints as " 5", not "05".
  std::snprintf(head, sizeof head, "%2d-%2d-%2d %2d:%2d:%2d : \t", year, month, day, hour, minute, second);
  return std::string(head) + "UpdateModule\t" + message;
}

std::string LogFilePath() { return GetDataFolder() + "res/update.log"; }

int WriteLog(const std::string& message) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // On failure this is null, and FormatLogLine prints placeholder fields.
  const std::tm* t = localtime_r(&now, &local);
  const std::string bytes = Utf8ToUtf16Le(FormatLogLine(t, message) + "\r\n");

  // O_APPEND places each write at the current end of the file; 0644 applies only when the file is
  // created.
  const int fd = ::open(LogFilePath().c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // One write per line keeps lines whole even when two processes log at once.
  size_t done = 0;
  int rc = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      rc = -1;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // A failed close is reported as -1 even when every write succeeded.
  if (::close(fd) != 0) rc = -1;
  return rc;
}

}  // namespace app
