#include "sim/VersionService.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace sim {

std::string VersionService::DownloadAddress(const SimSettings& settings) {
  if (settings.updateFile.empty()) return {};
  return settings.baseUrl + "/download/" + std::filesystem::path(settings.updateFile).filename().string();
}

Response VersionService::Serve(const Request& request, const FaultSet& faults) {
  // "0" and negative numbers mean "nothing newer". A long answer keeps that
  // meaning: "-1" and blanks, or the address with a filler parameter.
  const bool known = request.Param("p") == "Vex" && request.Param("g") == "mrln";
  const std::string address = DownloadAddress(settings_);
  const bool newer = known && !address.empty() && request.Param("v") != settings_.updateVersion;
  std::string body;
  if (newer) {
    body = address;
    if (faults.longAnswer) body += "?pad=" + std::string(1200, 'x');
  } else {
    body = known ? "0" : "-1";
    if (faults.longAnswer) body = "-1" + std::string(1200, ' ');
  }
  return Response::Text(body);
}

Response DownloadHost::Serve(const Request& request, const FaultSet&) {
  const std::string address = VersionService::DownloadAddress(settings_);
  if (address.empty() || !address.ends_with(request.path)) return Response::NotFound();
  std::ifstream in(settings_.updateFile, std::ios::binary);
  if (!in) return Response::NotFound();
  Response response;
  response.contentType = "application/octet-stream";
  response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return response;
}

}  // namespace sim
