#pragma once
// One group of platform pages or services. The server routes a request to
// the endpoint by path; the endpoint answers it as the platform would, with
// the content-level faults (long answers, gsurl forms) already applied. Wire
// faults (status, stalls, short bodies...) are the server's business.
#include <string>

#include "sim/FaultTable.h"
#include "sim/Http.h"

namespace sim {

// What every endpoint may need to know about the running simulator.
struct SimSettings {
  std::string baseUrl;          // "http://127.0.0.1:<port>", no trailing "/"
  std::string tlsBaseUrl;       // "https://127.0.0.1:<port>" with --tls-cert; else empty
  std::string updateFile;       // a newer build to offer; empty: none
  std::string updateVersion;    // that build's version text
  std::string updateKey;        // Ed25519 private key (PEM file) that signs it as "<address>.sig"
  std::string updateSignature;  // a file served as "<address>.sig" as it is, in place of signing
  std::string autoLoginServer;  // non-empty: the bare login page logs in and picks this server
  bool benchMarks = false;      // pages report their timing marks (benchmarks)
  bool benchFps = false;        // the game page is the frame-rate game (benchmarks)
};

class Endpoint {
 public:
  virtual ~Endpoint() = default;
  virtual EndpointId id() const = 0;
  // True when this endpoint serves `path`.
  virtual bool Owns(const std::string& path) const = 0;
  virtual Response Serve(const Request& request, const FaultSet& faults) = 0;
};

}  // namespace sim
