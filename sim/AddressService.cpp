/*
 * Answers the signed address request. RawParams collects the query values exactly as sent, and
 * CheckedKey accepts them only when all five parameters are present, the platform, game key and
 * type match the constants, and "sign" equals ExpectedSign of the skey. Serve then writes a JSON
 * body: ret -1 with the reason on failure, or ret 0 with the chat address under "gsurl" in the
 * form the FaultSet picks, with any filler first.
 */
#include "sim/AddressService.h"

#include <map>

#include "core/Digest.h"
#include "core/StringTable.h"

namespace sim {
namespace {

// The launcher neither escapes nor encodes its values, so they are compared
// exactly as they arrived.
std::map<std::string, std::string> RawParams(const Request& request) {
  std::map<std::string, std::string> out;
  for (auto& [k, v] : SplitQuery(request.rawQuery)) out.emplace(k, v);  // first one wins
  return out;
}

// Turns each '/' into a backslash and a slash, so "a/b" becomes "a\/b". It runs on JsonEscape's
// output, so the backslashes it adds are not escaped a second time.
std::string EscapeSlashes(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '/')
      out += "\\/";
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace

// The parts are joined with no separators beyond kSignatureSeparator, in a fixed order. Changing
// that order changes every expected sign. The MD5 text is written into `sign`.
std::string AddressService::ExpectedSign(const std::string& skey) {
  using namespace app::addr;
  std::string sign;
  app::GetTextMd5(
      std::string(kPlatformId) + kGameKey + skey + kRequestType + kSignatureSeparator + kSigningKey, sign);
  return sign;
}

// The presence checks run in a fixed order, so `why` names the first missing parameter. Because
// each name is known to be present, the later params[...] lookups insert nothing.
std::optional<std::string> AddressService::CheckedKey(const Request& request, std::string& why) {
  auto params = RawParams(request);
  for (const char* name : {"platform", "gkey", "skey", "type", "sign"}) {
    if (!params.count(name)) {
      why = std::string("missing ") + name;
      return std::nullopt;
    }
  }
  if (params["platform"] != app::addr::kPlatformId || params["gkey"] != app::addr::kGameKey ||
      params["type"] != app::addr::kRequestType) {
    why = "unknown platform, game or type";
    return std::nullopt;
  }
  // The comparison is exact and case-sensitive, since RawParams decodes nothing.
  if (params["sign"] != ExpectedSign(params["skey"])) {
    why = "sign error";
    return std::nullopt;
  }
  return params["skey"];
}

std::string AddressService::ChatAddress(const std::string& skey) const {
  return settings_.baseUrl + "/vip/chat.html?server_id=" + skey;
}

Response AddressService::Serve(const Request& request, const FaultSet& faults) {
  // A long answer carries its filler first, so that "gsurl" lies beyond the
  // first kilobyte; a huge one puts it beyond 5 MiB.
  const std::size_t fillerBytes = faults.huge ? 5 * 1024 * 1024 : (faults.longAnswer ? 1200 : 0);
  // The filler is a whole member ending in a comma, so the body stays valid JSON ahead of "ret".
  // "huge" wins over "long": with both set, fillerBytes is 5 * 1024 * 1024.
  const std::string filler = fillerBytes ? "\"notice\":\"" + std::string(fillerBytes, '*') + "\"," : "";
  std::string why;
  auto skey = CheckedKey(request, why);
  // A rejected request still carries the filler, so the error answer is padded the same way.
  if (!skey) return Response::Json("{" + filler + "\"ret\":-1,\"msg\":\"" + JsonEscape(why) + "\"}");

  const std::string plain = JsonEscape(ChatAddress(*skey));
  const std::string escaped = EscapeSlashes(plain);
  std::string body = "{" + filler + "\"ret\":0,";
  // kBlank differs from kEscaped only by the space after the colon. kMissing moves the value under
  // "vipurl". kUnclosed drops the closing quote and brace, so that body is not valid JSON.
  switch (faults.gsurl) {
    case GsurlForm::kEscaped:
      body += "\"gsurl\":\"" + escaped + "\"}";
      break;
    case GsurlForm::kPlain:
      body += "\"gsurl\":\"" + plain + "\"}";
      break;
    case GsurlForm::kBlank:
      body += "\"gsurl\": \"" + escaped + "\"}";
      break;
    case GsurlForm::kMissing:
      body += "\"vipurl\":\"" + escaped + "\"}";
      break;
    case GsurlForm::kUnclosed:
      body += "\"gsurl\":\"" + escaped;
      break;
  }
  return Response::Json(body);
}

}  // namespace sim
