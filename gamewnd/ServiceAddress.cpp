#include "gamewnd/ServiceAddress.h"

#include <cstdio>
#include <thread>
#include <vector>

#include "core/DebugOutput.h"
#include "core/Digest.h"
#include "core/HttpClient.h"
#include "core/StringTable.h"

namespace gamewnd {
namespace {

constexpr std::size_t kQueryBufferChars = 1024;

}  // namespace

std::string ExtractHandOverKey(const std::string& handOverAddress) {
  static constexpr std::string_view kMarker = "server_id=";
  const auto at = handOverAddress.find(kMarker);
  if (at == std::string::npos) return {};
  const std::string rest = handOverAddress.substr(at + kMarker.size());
  const auto amp = rest.find('&');
  if (amp == std::string::npos) return {};
  return rest.substr(0, amp);
}

std::string BuildServiceRequestAddress(const std::string& key) {
  using namespace app::addr;
  std::string sign;
  app::GetTextMd5(
      std::string(kPlatformId) + kGameKey + key + kRequestType + kSignatureSeparator + kSigningKey, sign);
  std::vector<char> query(kQueryBufferChars, '\0');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int written = std::snprintf(query.data(), query.size(), kQueryTemplate, key.c_str(), sign.c_str());
#pragma GCC diagnostic pop
  // A key that does not fit would send a cut query with a signature that no
  // longer matches it; refuse it instead.
  if (written < 0 || static_cast<std::size_t>(written) >= query.size()) return {};
  return ServiceAddress() + query.data();
}

std::optional<std::string> ExtractGsurl(const std::string& answer) {
  const auto at = answer.find(app::addr::kAnswerKey);
  if (at == std::string::npos) return std::nullopt;
  // Skips the key and the three characters `":"` of a JSON member written
  // without blanks.
  const std::size_t start = at + 8;
  const std::string rest = start < answer.size() ? answer.substr(start) : std::string();
  const auto quote = rest.find('"');
  if (quote == std::string::npos) return std::nullopt;
  return rest.substr(0, quote);
}

std::string FetchText(const std::string& url) {
  std::string body;
  bool tooLong = false;
  platform::HttpOptions options;
  // The worker must end some time even when the service never answers.
  options.connectTimeoutMs = 15000;
  options.totalTimeoutMs = 60000;
  const auto result = platform::HttpGet(
      url, options,
      [&](std::string_view chunk) {
        // Whoever answers must not be able to make the launcher hold an
        // answer of any size: stop reading at the cap.
        if (body.size() + chunk.size() > kMaxFetchedTextBytes) {
          tooLong = true;
          return false;
        }
        body.append(chunk);
        return true;
      },
      [&](long status, std::optional<long long> length) {
        if (length && *length > static_cast<long long>(kMaxFetchedTextBytes)) tooLong = true;
        return status < 400 && !tooLong;
      });
  if (tooLong) {
    platform::OutputDebugString("Service answer refused: longer than " +
                                std::to_string(kMaxFetchedTextBytes) + " bytes: " + url);
  }
  if (tooLong || !result.transferred || result.status >= 400) return {};
  // The answer is read as text: it ends at its first zero byte.
  if (auto nul = body.find('\0'); nul != std::string::npos) body.resize(nul);
  return body;
}

std::optional<std::string> ResolveServiceAddress(const std::string& key) {
  const std::string address = BuildServiceRequestAddress(key);
  if (address.empty()) return std::nullopt;
  return ExtractGsurl(FetchText(address));
}

void StartServiceAddressWorker(std::string key, std::function<void(std::string address)> report) {
  std::thread([key = std::move(key), report = std::move(report)] {
    if (auto address = ResolveServiceAddress(key)) report(std::move(*address));
  }).detach();
}

}  // namespace gamewnd
