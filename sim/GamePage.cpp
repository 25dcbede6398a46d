/*
 * Serves "/game/". The game path gives fps.html when benchFps is set and otherwise game.html,
 * filled with the server id and name and the session account. The info path fills info.html from
 * kInfoPages, chosen by the "page" parameter. Every other path is not found, and a long-answer
 * fault pads whichever answer results.
 */
#include "sim/GamePage.h"

#include "sim/GameServers.h"
#include "sim/Pages.h"
#include "sim/Session.h"

namespace sim {
namespace {

constexpr const char* kGamePath = "/game/play_gamecode";
constexpr const char* kInfoPath = "/game/info.html";

struct InfoPage {
  const char* key;
  const char* title;
  const char* text;
};
constexpr InfoPage kInfoPages[] = {
    {"home", "Mirelune 官方网站", "最新版本“月光之境”已上线，欢迎回到月影湖畔。"},
    {"pay", "充值中心", "模拟平台不收取任何费用。"},
    {"gift", "每日礼包", "今日礼包：月光石 ×10，已发放到游戏邮箱。"},
};

// Matches "page" against each key. A missing or unknown page is 404.
Response Info(const Request& request) {
  for (const auto& p : kInfoPages) {
    if (request.Param("page") == p.key) {
      return Response::Html(
          FillTemplate(std::string(Page("info.html")), {{"TITLE", p.title}, {"TEXT", p.text}}));
    }
  }
  return Response::NotFound();
}

}  // namespace

bool GamePage::Owns(const std::string& path) const {
  return path.starts_with("/game/");
}

Response GamePage::Serve(const Request& request, const FaultSet& faults) {
  Response response;
  // benchFps is checked first, so in benchmark mode the session and server name are never looked
  // up.
  if (request.path == kGamePath && settings_.benchFps) {
    const GameServer* server = FindGameServer(request.Param("server_id"));
    response = Response::Html(FillTemplate(std::string(Page("fps.html")),
                                           {{"SERVER_ID", server ? std::to_string(server->id) : "?"}}));
  } else if (request.path == kGamePath) {
    // An unknown server_id shows "?" with a fallback name. The account comes from the session
    // cookie and is HTML-escaped, and without one a guest label is shown.
    const GameServer* server = FindGameServer(request.Param("server_id"));
    auto account = SessionAccount(request);
    response = Response::Html(
        FillTemplate(std::string(Page("game.html")),
                     {{"SERVER_ID", server ? std::to_string(server->id) : "?"},
                      {"SERVER_NAME", server ? server->name : "未知服务器"},
                      {"ACCOUNT", account ? HtmlEscape(*account) : std::string("游客（未登录）")}}));
  } else if (request.path == kInfoPath) {
    response = Info(request);
  } else {
    response = Response::NotFound();
  }
  // Padding is appended even to not-found answers.
  if (faults.longAnswer) response.body += HtmlPadding(1200);
  return response;
}

}  // namespace sim
