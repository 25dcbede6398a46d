#pragma once
// Test control under "/__control/": switch faults while the simulator runs,
// read the request log, offer a newer build. Its own requests are neither
// logged nor subject to faults.
//   POST /__control/fault   endpoint=client&fault=status:404  (or the same as JSON)
//   POST /__control/reset   back to the start-up state (faults, update,
//                           auto-login as the command line set them), in-memory log cleared
//   GET  /__control/faults  the current faults as JSON
//   GET  /__control/log     the request log, JSON lines
//   POST /__control/update  file=PATH&version=V (an empty file: no update)
//   POST /__control/autologin server=N (the bare login page logs in; empty: off)
#include <functional>

#include "sim/Endpoint.h"
#include "sim/RequestLog.h"

namespace sim {

class ControlEndpoint {
 public:
  ControlEndpoint(FaultTable& faults, RequestLog& log, SimSettings& settings, std::function<void()> reset)
      : faults_(faults), log_(log), settings_(settings), reset_(std::move(reset)) {}

  static bool Owns(const std::string& path) { return path.starts_with("/__control/"); }
  Response Serve(const Request& request);

 private:
  Response SetFault(const Request& request);
  Response SetUpdate(const Request& request);

  FaultTable& faults_;
  RequestLog& log_;
  SimSettings& settings_;
  std::function<void()> reset_;
};

}  // namespace sim
