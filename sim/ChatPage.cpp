/*
 * Serves the "/vip/" paths. The said path gets an empty text answer, the chat path gets the
 * chat.html template with its server id and delay filled in, and every other path is not found.
 */
#include "sim/ChatPage.h"

#include <algorithm>
#include <cctype>

#include "sim/Pages.h"

namespace sim {
namespace {

constexpr const char* kChatPath = "/vip/chat.html";
// Where the page reports what the player sent ("?text=..."); the request log
// keeps it.
constexpr const char* kSaidPath = "/vip/said";

// Accepts 1 to 7 digits. "1500" passes, while "" and "12345678" fail and fall back to "?" for the
// server or "1500" for the delay.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() < 8 &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool ChatPage::Owns(const std::string& path) const {
  return path.starts_with("/vip/");
}

Response ChatPage::Serve(const Request& request, const FaultSet& faults) {
  if (request.path == kSaidPath) return Response::Text("");
  if (request.path != kChatPath) return Response::NotFound();
  const std::string server = request.Param("server_id");
  const std::string delay = request.Param("delay");
  Response response = Response::Html(FillTemplate(
      std::string(Page("chat.html")),
      {{"SERVER_ID", AllDigits(server) ? server : "?"}, {"DELAY", AllDigits(delay) ? delay : "1500"}}));
  // Padding is added only to the chat page, because the said and not-found answers have already
  // returned.
  if (faults.longAnswer) response.body += HtmlPadding(1200);
  return response;
}

}  // namespace sim
