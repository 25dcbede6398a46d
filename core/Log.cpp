#include "core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Text.h"

namespace app {
std::string FormatLogLine(const std::tm* t, const std::string& message) {
  // A failed conversion prints -1 for the time fields and 0 for the date.
  const int year = t ? t->tm_year + 1900 : 0;
  const int month = t ? t->tm_mon + 1 : 0;
  const int day = t ? t->tm_mday : 0;
  const int hour = t ? t->tm_hour : -1;
  const int minute = t ? t->tm_min : -1;
  const int second = t ? t->tm_sec : -1;
  char head[64];
  std::snprintf(head, sizeof head, "%2d-%2d-%2d %2d:%2d:%2d : \t", year, month, day, hour, minute, second);
  return std::string(head) + "UpdateModule\t" + message;
}

std::string LogFilePath() {
  return InstallLayout::Current().logFile;
}

int WriteLog(const std::string& message) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  const std::tm* t = localtime_r(&now, &local);
  const std::string bytes = Utf8ToUtf16Le(FormatLogLine(t, message) + "\r\n");

  const int fd = ::open(LogFilePath().c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // One write per line keeps lines whole even when two processes log at once.
  int rc = platform::WriteAll(fd, bytes.data(), bytes.size()) ? 0 : -1;
  if (::close(fd) != 0) rc = -1;
  return rc;
}

}  // namespace app
