/*
 * Writes each request as one JSON object per line, always to memory and also to the log file when
 * one was opened. FormatLine builds the line from JsonEscape'd strings, and Record stamps it with
 * the current UTC time.
 */
#include "sim/RequestLog.h"

#include <chrono>
#include <ctime>

namespace sim {
namespace {

// UTC with milliseconds, e.g. 2026-01-02T03:04:05.678Z.
std::string NowText() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Keeps only the sub-second part of the epoch milliseconds; the whole seconds come from
  // to_time_t.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

std::string Quoted(const std::string& s) {
  return "\"" + JsonEscape(s) + "\"";
}

}  // namespace

RequestLog::RequestLog(const std::string& path) : path_(path) {
  // Opens in append mode, so lines from earlier runs are kept. A failed open leaves file_ null,
  // which ok() reports.
  if (!path_.empty()) file_.reset(std::fopen(path_.c_str(), "a"));
}

std::string RequestLog::FormatLine(const Request& request, EndpointId endpoint, const std::string& time) {
  std::string line = "{\"time\":" + Quoted(time) + ",\"method\":" + Quoted(request.method) +
                     ",\"path\":" + Quoted(request.path) + ",\"query\":" + Quoted(request.rawQuery) +
                     ",\"endpoint\":" + Quoted(EndpointName(endpoint)) + ",\"headers\":{";
  bool first = true;
  // Headers keep the order they were received in, and a repeated name yields repeated keys in the
  // object.
  for (const auto& [name, value] : request.headers) {
    if (!first) line += ",";
    first = false;
    line += Quoted(name) + ":" + Quoted(value);
  }
  return line + "}}";
}

void RequestLog::Record(const Request& request, EndpointId endpoint) {
  std::string line = FormatLine(request, endpoint, NowText());
  if (file_) {
    std::fputs(line.c_str(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
  }
  lines_.push_back(std::move(line));
}

}  // namespace sim
