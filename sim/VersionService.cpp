/*
 * Answers the launcher's version check and serves the build it points to. Serve picks a download
 * address, "0" or "-1" from the p, g and v parameters, then pads the text as the faults ask.
 * DownloadHost serves the update file, or its detached signature, only at the path DownloadAddress
 * yields, so both read the same SimSettings.
 */
#include "sim/VersionService.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/Ed25519.h"
#include "core/FileOps.h"

namespace sim {

std::string VersionService::DownloadAddress(const SimSettings& settings, bool https) {
  // With no update file there is no offer: Serve then answers "0" and DownloadHost answers 404.
  if (settings.updateFile.empty()) return {};
  // Only the file name is kept, so an update file at /tmp/a/mrlntmp is offered as
  // <base>/download/mrlntmp.
  return (https ? settings.tlsBaseUrl : settings.baseUrl) + "/download/" +
         std::filesystem::path(settings.updateFile).filename().string();
}

Response VersionService::Serve(const Request& request, const FaultSet& faults) {
  // "0" and negative numbers mean "nothing newer". A long answer keeps that
  // meaning: "-1" and blanks, or the address with a filler parameter.
  const bool known = request.Param("p") == "Vex" && request.Param("g") == "mrln";
  const std::string address = DownloadAddress(settings_, request.https);
  // Any version unequal to the offered one counts as older, an empty v included; versions are not
  // ordered, only compared for equality.
  const bool newer = known && !address.empty() && request.Param("v") != settings_.updateVersion;
  std::string body;
  if (newer) {
    body = address;
    if (faults.longAnswer) body += "?pad=" + std::string(1200, 'x');
  } else {
    body = known ? "0" : "-1";
    // The padded refusal replaces "0" as well, so every long answer without an offer begins with
    // "-1" and 1200 spaces.
    if (faults.longAnswer) body = "-1" + std::string(1200, ' ');
  }
  // Endless data: an answer far longer than any address.
  if (faults.huge) body += "&pad=" + std::string(5 * 1024 * 1024, 'x');
  if (faults.crlf) body += "\r\n";
  return Response::Text(body);
}

namespace {

Response Binary(std::string body) {
  Response response;
  response.contentType = "application/octet-stream";
  response.body = std::move(body);
  return response;
}

}  // namespace

Response DownloadHost::Serve(const Request& request, const FaultSet&) {
  const std::string address = VersionService::DownloadAddress(settings_);
  if (address.empty()) return Response::NotFound();
  // The request path carries no query, so this still matches after a client follows an address
  // padded with "?pad=".
  if (address.ends_with(request.path)) {
    auto file = platform::ReadWholeFile(settings_.updateFile);
    return file ? Binary(std::move(*file)) : Response::NotFound();
  }
  // The detached signature: as given, or made now with the private key.
  if ((address + ".sig").ends_with(request.path)) {
    // An explicit signature file wins; only without one is the file signed here, and any
    // unreadable input gives 404.
    if (!settings_.updateSignature.empty()) {
      auto signature = platform::ReadWholeFile(settings_.updateSignature);
      return signature ? Binary(std::move(*signature)) : Response::NotFound();
    }
    const auto key =
        settings_.updateKey.empty() ? std::nullopt : platform::ReadWholeFile(settings_.updateKey);
    if (!key) return Response::NotFound();
    const auto file = platform::ReadWholeFile(settings_.updateFile);
    if (!file) return Response::NotFound();
    auto signature = app::Ed25519Sign(*key, *file);
    return signature ? Binary(std::move(*signature)) : Response::NotFound();
  }
  return Response::NotFound();
}

}  // namespace sim
