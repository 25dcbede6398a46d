#pragma once
// One JSON line per request the launcher (or a test) sends, so tests can
// check exactly what went over the wire: time, method, path, raw query, the
// endpoint it reached and all request headers.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sim/FaultTable.h"
#include "sim/Http.h"

namespace sim {

class RequestLog {
 public:
  // Lines are kept in memory and, with a path, appended to that file and
  // flushed at once (a test may read it while the simulator runs).
  explicit RequestLog(const std::string& path = {});

  bool ok() const { return path_.empty() || file_ != nullptr; }
  void Record(const Request& request, EndpointId endpoint);
  const std::vector<std::string>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  static std::string FormatLine(const Request& request, EndpointId endpoint, const std::string& time);

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const {
      if (f) std::fclose(f);
    }
  };
  std::string path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::vector<std::string> lines_;
};

}  // namespace sim
