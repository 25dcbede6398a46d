/*
 * Serves the platform's login and logout addresses. A GET without a valid session gets the form, a
 * GET with one gets the server list, a POST signs in, and logout clears the cookie. Sign-in sets a
 * signed session cookie and redirects back to the login address with 303, carrying the auto and
 * server values so the next GET can continue by itself. Every value placed into a page is first
 * either escaped or narrowed by AutoFlag and Digits.
 */
#include "sim/LoginPage.h"

#include <algorithm>
#include <cctype>

#include "sim/GameServers.h"
#include "sim/Pages.h"
#include "sim/Session.h"

namespace sim {
namespace {

constexpr const char* kLoginPath = "/mini/login.html";
constexpr const char* kLogoutPath = "/mini/logout";
// Thirty days, or 2592000 seconds, used as the cookie's Max-Age.
constexpr int kSessionSeconds = 30 * 24 * 3600;

// Values that end up inside the page's script are limited to what they can
// legitimately be, so a query can never inject markup or code.
std::string AutoFlag(const std::string& value) {
  return value == "1" ? "1" : "";
}
// Keeps only decimal digits and at most the first nine of them, so "12a34" gives "1234".
std::string Digits(const std::string& value) {
  std::string out;
  std::copy_if(value.begin(), value.end(), std::back_inserter(out),
               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  return out.substr(0, 9);
}

// Without the flag, the redirect goes to the bare address, where --auto-login may still apply.
// With the flag and server "3", the query is "?auto=1&server=3".
std::string SelfLoginQuery(const std::string& autoFlag, const std::string& server) {
  if (autoFlag != "1") return {};
  return "?auto=1" + (server.empty() ? std::string() : "&server=" + server);
}

}  // namespace

bool LoginPage::Owns(const std::string& path) const {
  return path == kLoginPath || path == kLogoutPath;
}

Response LoginPage::Serve(const Request& request, const FaultSet& faults) {
  Response response;
  if (request.path == kLogoutPath) {
    response = Response::Redirect(kLoginPath);
    // An empty value with Max-Age=0 makes the browser drop the session cookie.
    response.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=; Path=/; Max-Age=0");
  } else if (request.method == "POST") {
    response = SignIn(request);
  } else {
    // A page asked for without flags logs in by itself when the simulator was
    // told so (--auto-login): the launcher always opens the bare address.
    const bool bare = !request.query.count("auto");
    // On a bare request only the setting decides: auto-login on gives "1", and off gives ""
    // because Param then returns "".
    const std::string autoFlag =
        bare && !settings_.autoLoginServer.empty() ? "1" : AutoFlag(request.Param("auto"));
    const std::string server = Digits(bare ? settings_.autoLoginServer : request.Param("server"));
    if (auto account = SessionAccount(request)) {
      response = ServerList(*account, autoFlag, server);
    } else {
      response = Form("", request.Param("account"), autoFlag, server);
    }
  }
  // Applies to every answer of this endpoint, redirects and logout included, by appending more
  // than 1200 bytes of invisible comment.
  if (faults.longAnswer) response.body += HtmlPadding(1200);
  return response;
}

Response LoginPage::SignIn(const Request& request) const {
  const std::string account = request.Field("account");
  const std::string autoFlag = AutoFlag(request.Field("auto"));
  const std::string server = Digits(request.Field("server"));
  // The password is only checked for being non-empty, so any pair of non-empty account and
  // password signs in.
  if (account.empty() || request.Field("password").empty()) {
    return Form("请输入账号和密码", account, autoFlag, server);
  }
  Response response = Response::Redirect(kLoginPath + SelfLoginQuery(autoFlag, server));
  response.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=" + MakeSessionToken(account) +
                                                  "; Path=/; Max-Age=" + std::to_string(kSessionSeconds) +
                                                  "; HttpOnly");
  return response;
}

Response LoginPage::Form(const std::string& error, const std::string& account, const std::string& autoFlag,
                         const std::string& server) const {
  // AUTO and SERVER go in unescaped because AutoFlag and Digits have already reduced them to "1",
  // "" or digits.
  return Response::Html(FillTemplate(std::string(Page("login_form.html")), {{"ERROR", HtmlEscape(error)},
                                                                            {"ACCOUNT", HtmlEscape(account)},
                                                                            {"AUTO", autoFlag},
                                                                            {"SERVER", server}}));
}

Response LoginPage::ServerList(const std::string& account, const std::string& autoFlag,
                               const std::string& server) const {
  std::string items;
  // Each link carries the server's id in data-id and, escaped for the attribute, its game address
  // built from the base address and the account.
  for (const GameServer& s : GameServers()) {
    const std::string id = std::to_string(s.id);
    items += "    <li><a class=\"server\" data-id=\"" + id + "\" href=\"" +
             HtmlEscape(GameAddress(settings_.baseUrl, s, account)) + "\">" + id + "区 " + s.name +
             (s.busy ? " <span class=\"state hot\">火爆</span>" : " <span class=\"state\">流畅</span>") +
             "</a></li>\n";
  }
  return Response::Html(FillTemplate(
      std::string(Page("server_list.html")),
      {{"ACCOUNT", HtmlEscape(account)}, {"SERVERS", items}, {"AUTO", autoFlag}, {"SERVER", server}}));
}

}  // namespace sim
