#pragma once
// The version service ("/getClientVersion.php?p=Vex&g=mrln&v=<version>") and
// the download host ("/download/<name>") that serves the newer build.
#include "sim/Endpoint.h"

namespace sim {

class VersionService : public Endpoint {
 public:
  explicit VersionService(const SimSettings& settings) : settings_(settings) {}

  EndpointId id() const override { return EndpointId::kVersion; }
  bool Owns(const std::string& path) const override { return path == "/getClientVersion.php"; }
  Response Serve(const Request& request, const FaultSet& faults) override;

  // Where the newer build can be fetched, over https when asked over https;
  // empty when none is offered.
  static std::string DownloadAddress(const SimSettings& settings, bool https = false);

 private:
  const SimSettings& settings_;
};

class DownloadHost : public Endpoint {
 public:
  explicit DownloadHost(const SimSettings& settings) : settings_(settings) {}

  EndpointId id() const override { return EndpointId::kDownload; }
  bool Owns(const std::string& path) const override { return path.starts_with("/download/"); }
  Response Serve(const Request& request, const FaultSet& faults) override;

 private:
  const SimSettings& settings_;
};

}  // namespace sim
