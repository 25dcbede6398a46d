// The simulator over real HTTP: every endpoint's success path, the refused
// requests, and every fault switch as a client sees it on the wire.
#include <gtest/gtest.h>
#include <json-glib/json-glib.h>

#include <functional>
#include <regex>
#include <set>

#include "core/GLibPtr.h"
#include "core/StringTable.h"
#include "gamewnd/ServiceAddress.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"

namespace {

using testing_support::HttpGet;
using testing_support::HttpOptions;
using testing_support::HttpPost;
using testing_support::HttpRequest;
using testing_support::HttpResult;
using testing_support::SimProcess;

// The path and query of the launcher's own signed request for `skey`.
std::string AddressQuery(const std::string& skey) {
  // Strips the platform's base URL so the same path and query can be sent to the simulator's base
  // URL instead.
  return gamewnd::BuildServiceRequestAddress(skey).substr(app::PlatformBaseUrl().size());
}

// The signature the launcher sends for `skey`.
std::string Sign(const std::string& skey) {
  const std::string query = AddressQuery(skey);
  // rfind finds the last "sign=", and the 5 skips those five characters, leaving only the
  // signature value.
  return query.substr(query.rfind("sign=") + 5);
}

std::string Unescape(std::string s) {
  // Removes every backslash, which turns the escaped "http:\/\/..." form into a plain address.
  std::erase(s, '\\');
  return s;
}

// The chat address as the launcher reads it from the answer.
std::optional<std::string> Gsurl(const std::string& body) {
  return gamewnd::ExtractGsurl(body);
}

std::string SessionCookie(const HttpResult& r) {
  std::smatch m;
  // Case-insensitive search of the raw headers; the capture stops at the first ';' or line end. No
  // cookie yields "".
  static const std::regex kCookie("Set-Cookie: (vex_session=[^;\\r\\n]*)", std::regex::icase);
  return std::regex_search(r.headers, m, kCookie) ? m[1].str() : "";
}

std::string HtmlUnescape(std::string s) {
  // Each pass searches from the start again, so "&amp;amp;" becomes "&amp;" and then "&".
  for (size_t p; (p = s.find("&amp;")) != std::string::npos;) s.replace(p, 5, "&");
  return s;
}

class SimHttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new testing_support::TempHome();
    update_ = home_->root() / "mrlntmp";
    testing_support::WriteFile(update_, std::string(3000, 'B') + "new build");
    sim_ = new SimProcess({"--update-file", update_.string(), "--update-version", "2.0.0.0", "--request-log",
                           (home_->root() / "requests.jsonl").string()});
  }
  static void TearDownTestSuite() {
    // sim_ is deleted before home_, whose directory holds the update file and the request log.
    delete sim_;
    delete home_;
  }
  // Each test starts from the command-line state, so faults set by an earlier test do not carry
  // over.
  void SetUp() override { ASSERT_TRUE(sim_->Reset()); }

  static std::string Url(const std::string& path) { return sim_->baseUrl() + path; }

  // Signs in and returns the session cookie.
  static std::string SignIn(const std::string& account = "tester") {
    HttpResult r = HttpPost(Url("/mini/login.html"), "account=" + account + "&password=secret");
    // A successful sign-in is a 303 redirect carrying the cookie. EXPECT rather than ASSERT
    // because the helper returns a value.
    EXPECT_EQ(r.status, 303);
    return SessionCookie(r);
  }

  static HttpResult GetWithCookie(const std::string& path, const std::string& cookie) {
    HttpOptions o;
    o.cookie = cookie;
    return HttpRequest(Url(path), o);
  }

  static inline testing_support::TempHome* home_ = nullptr;
  static inline SimProcess* sim_ = nullptr;
  static inline std::filesystem::path update_;
};

TEST_F(SimHttpTest, LoginFormSignsInAndListsServersWithGameAddresses) {
  HttpResult form = HttpGet(Url("/mini/login.html"));
  EXPECT_EQ(form.status, 200);
  EXPECT_NE(form.body.find("name=\"account\""), std::string::npos);
  EXPECT_NE(form.body.find("type=\"password\""), std::string::npos);
  EXPECT_NE(form.body.find("账号"), std::string::npos);
  EXPECT_EQ(SessionCookie(form), "");

  // An empty password is refused with the form again (200), an error text and no cookie.
  HttpResult refused = HttpPost(Url("/mini/login.html"), "account=tester&password=");
  EXPECT_EQ(refused.status, 200);
  EXPECT_NE(refused.body.find("请输入账号和密码"), std::string::npos);
  EXPECT_EQ(SessionCookie(refused), "");

  // The self-login flags survive the sign-in redirect.
  HttpResult signedIn = HttpPost(Url("/mini/login.html"), "account=tester&password=x&auto=1&server=3");
  EXPECT_EQ(signedIn.status, 303);
  // The auto and server values posted with the form reappear in the redirect's query.
  EXPECT_NE(signedIn.headers.find("Location: /mini/login.html?auto=1&server=3"), std::string::npos);
  const std::string cookie = SessionCookie(signedIn);
  ASSERT_NE(cookie, "");

  HttpResult list = GetWithCookie("/mini/login.html", cookie);
  EXPECT_NE(list.body.find("欢迎回来，tester"), std::string::npos);
  std::set<std::string> ids;
  static const std::regex kLink("href=\"([^\"]*play_gamecode[^\"]*)\"");
  for (std::sregex_iterator it(list.body.begin(), list.body.end(), kLink), end; it != end; ++it) {
    std::smatch id;
    const std::string address = HtmlUnescape((*it)[1].str());
    // server_id must be followed by '&' and at least one more character. The address must also
    // start at the simulator's base URL, not the real platform.
    ASSERT_TRUE(std::regex_search(address, id, std::regex("[?&]server_id=([0-9]+)&."))) << address;
    EXPECT_TRUE(address.starts_with(sim_->baseUrl())) << address;
    ids.insert(id[1].str());
  }
  // Distinct server ids, so one server linked several times does not satisfy the check.
  EXPECT_GE(ids.size(), 3u);

  // A forged or cleared session is a visitor again.
  EXPECT_NE(GetWithCookie("/mini/login.html", "vex_session=74.0000").body.find("name=\"password\""),
            std::string::npos);
  HttpResult out = GetWithCookie("/mini/logout", cookie);
  EXPECT_EQ(out.status, 303);
  // Signing out answers with a cookie cleared by an empty value and Max-Age=0.
  EXPECT_NE(out.headers.find("vex_session=; Path=/; Max-Age=0"), std::string::npos);
}

TEST_F(SimHttpTest, GamePageShowsServerAndSessionAccount) {
  // A non-ASCII account name must round-trip from the form into the game page.
  const std::string cookie = SignIn("月光");
  const std::string path = "/game/play_gamecode?server_id=3&gkey=mrln&time=1";
  HttpResult game = GetWithCookie(path, cookie);
  EXPECT_EQ(game.status, 200);
  EXPECT_NE(game.body.find("data-server-id=\"3\""), std::string::npos);
  EXPECT_NE(game.body.find("玩家：月光"), std::string::npos);
  EXPECT_NE(game.body.find("<canvas"), std::string::npos);
  EXPECT_TRUE(std::regex_search(game.body, std::regex("<a [^>]*href=\"[^\"]+\"[^>]*><img ")));
  // The same page without a cookie shows the visitor label instead of an account.
  EXPECT_NE(HttpGet(Url(path)).body.find("游客"), std::string::npos);
  EXPECT_EQ(HttpGet(Url("/game/info.html?page=gift")).status, 200);
}

TEST_F(SimHttpTest, AddressServiceAnswersSignedRequestsWithEscapedChatAddress) {
  // The chat address repeats skey verbatim, so an empty skey gives "server_id=" with nothing after
  // it.
  for (const std::string skey : {"3", "", "abc"}) {
    SCOPED_TRACE("skey=" + skey);
    HttpResult r = HttpGet(Url(AddressQuery(skey)));
    EXPECT_EQ(r.status, 200);
    auto gsurl = Gsurl(r.body);
    ASSERT_TRUE(gsurl) << r.body;
    // The raw answer keeps the JSON-escaped slashes; only after Unescape is it a fetchable
    // address.
    EXPECT_NE(gsurl->find("http:\\/\\/127.0.0.1"), std::string::npos) << *gsurl;
    EXPECT_EQ(Unescape(*gsurl), sim_->baseUrl() + "/vip/chat.html?server_id=" + skey);
    HttpResult chat = HttpGet(Unescape(*gsurl));
    EXPECT_EQ(chat.status, 200);
    EXPECT_NE(chat.body.find("getGsName"), std::string::npos);
    EXPECT_NE(chat.body.find("getNewMsg"), std::string::npos);
  }
}

TEST_F(SimHttpTest, AddressServiceRefusesWrongSignaturesAndValues) {
  const std::string good = Sign("3");
  // Each entry changes one thing from the good request: a signature for skey 4, all zeros, empty,
  // no sign at all, platform, gkey, type, or the last character of the signature.
  const std::string bad[] = {
      "platform=305871&gkey=mrln&skey=3&type=1,2&sign=" + Sign("4"),
      "platform=305871&gkey=mrln&skey=3&type=1,2&sign=" + std::string(32, '0'),
      "platform=305871&gkey=mrln&skey=3&type=1,2&sign=",
      "platform=305871&gkey=mrln&skey=3&type=1,2",
      "platform=305872&gkey=mrln&skey=3&type=1,2&sign=" + good,
      "platform=305871&gkey=mrlm&skey=3&type=1,2&sign=" + good,
      "platform=305871&gkey=mrln&skey=3&type=1&sign=" + good,
      "platform=305871&gkey=mrln&skey=3&type=1,2&sign=" + good.substr(0, 31) + "X",
  };
  for (const auto& query : bad) {
    HttpResult r = HttpGet(Url("/client.html?" + query));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.find("gsurl"), std::string::npos) << query << " -> " << r.body;
    // Refusals are still 200; only the ret of -1 and the absent gsurl tell them apart.
    EXPECT_NE(r.body.find("\"ret\":-1"), std::string::npos);
  }
}

TEST_F(SimHttpTest, VersionServiceOffersTheNewerBuildAndTheHostServesIt) {
  const std::string download = sim_->baseUrl() + "/download/mrlntmp";
  struct Case {
    std::string query, answer;
  } cases[] = {
      {"p=Vex&g=mrln&v=1.0.0.0", download},
      {"p=Vex&g=mrln&v=", download},
      {"p=Vex&g=mrln&v=2.0.0.0", "0"},
      {"p=Other&g=mrln&v=1.0.0.0", "-1"},
  };
  for (const auto& c : cases) {
    HttpResult r = HttpGet(Url("/getClientVersion.php?" + c.query));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.answer) << c.query;
  }

  HttpResult file = HttpGet(download);
  EXPECT_EQ(file.code, CURLE_OK);
  EXPECT_EQ(file.body, testing_support::ReadFile(update_));
  // The host sends a Content-Length equal to the whole file.
  EXPECT_NE(file.headers.find("Content-Length: " + std::to_string(file.body.size())), std::string::npos);
  EXPECT_EQ(HttpGet(Url("/download/other")).status, 404);

  // A resumed download asks for the missing range only.
  HttpOptions range;
  range.range = "3000-";
  HttpResult rest = HttpRequest(download, range);
  EXPECT_EQ(rest.status, 206);
  EXPECT_EQ(rest.body, "new build");

  // Without a newer build on offer the answer is "0" for every version.
  ASSERT_TRUE(sim_->OfferUpdate("", ""));
  EXPECT_EQ(HttpGet(Url("/getClientVersion.php?p=Vex&g=mrln&v=1.0.0.0")).body, "0");
  EXPECT_EQ(HttpGet(download).status, 404);
  ASSERT_TRUE(sim_->OfferUpdate(update_.string(), "2.0.0.0"));
}

TEST_F(SimHttpTest, StatusFaultAnswersEveryEndpointWithTheGivenCode) {
  const std::pair<std::string, std::string> endpoints[] = {
      {"login", "/mini/login.html"},
      {"game", "/game/play_gamecode?server_id=1&x=1"},
      {"client", AddressQuery("1")},
      {"chat", "/vip/chat.html?server_id=1"},
      {"version", "/getClientVersion.php?p=Vex&g=mrln&v=1.0.0.0"},
      {"download", "/download/mrlntmp"},
  };
  for (const auto& [endpoint, path] : endpoints) {
    // Every endpoint is tried in turn. "none" at the end of the loop clears the fault before the
    // next endpoint.
    ASSERT_TRUE(sim_->SetFault(endpoint, "status:503"));
    EXPECT_EQ(HttpGet(Url(path)).status, 503) << endpoint;
    // Only the named endpoint is hit.
    EXPECT_EQ(HttpGet(Url("/vip/chat.html")).status, endpoint == "chat" ? 503 : 200);
    ASSERT_TRUE(sim_->SetFault(endpoint, "none"));
    EXPECT_EQ(HttpGet(Url(path)).status, 200) << endpoint;
  }
}

TEST_F(SimHttpTest, WireFaultsBreakTheTransferAsNamed) {
  const std::string client = AddressQuery("5");
  const std::string normal = HttpGet(Url(client)).body;
  ASSERT_TRUE(Gsurl(normal));

  ASSERT_TRUE(sim_->SetFault("client", "stall"));
  // Nothing at all is written under a stall, so the client times out with an empty body.
  HttpResult stalled = HttpGet(Url(client), 400);
  EXPECT_EQ(stalled.code, CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(stalled.body, "");

  ASSERT_TRUE(sim_->SetFault("client", "drip:5"));
  HttpResult dripped = HttpGet(Url(client));
  EXPECT_EQ(dripped.code, CURLE_OK);
  EXPECT_EQ(dripped.body, normal);
  // drip:5 is 5 ms per byte; the check allows 4 ms per byte as slack for timer jitter.
  EXPECT_GE(dripped.seconds, 0.004 * normal.size());

  ASSERT_TRUE(sim_->SetFault("client", "short"));
  HttpResult cut = HttpGet(Url(client));
  EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
  // Plain "short" drops one byte while the head still announces the full length.
  EXPECT_EQ(cut.body, normal.substr(0, normal.size() - 1));
  EXPECT_NE(cut.headers.find("Content-Length: " + std::to_string(normal.size())), std::string::npos);

  ASSERT_TRUE(sim_->SetFault("download", "short:100"));
  HttpResult partial = HttpGet(Url("/download/mrlntmp"));
  EXPECT_EQ(partial.code, CURLE_PARTIAL_FILE);
  // short:100 on the 3009-byte file delivers 2909 bytes.
  EXPECT_EQ(partial.body.size(), std::filesystem::file_size(update_) - 100);

  ASSERT_TRUE(sim_->SetFault("version", "nolength"));
  HttpResult open = HttpGet(Url("/getClientVersion.php?p=Vex&g=mrln&v=2.0.0.0"));
  EXPECT_EQ(open.code, CURLE_OK);
  EXPECT_EQ(open.body, "0");
  // Without Content-Length the client still gets the whole body, ended by the close.
  EXPECT_FALSE(open.HasHeader("Content-Length"));
}

TEST_F(SimHttpTest, LongAnswersKeepTheirMeaningBeyondOneKilobyte) {
  ASSERT_TRUE(sim_->SetFault("client", "long"));
  HttpResult address = HttpGet(Url(AddressQuery("5")));
  // The gsurl key comes after the first kilobyte, yet ExtractGsurl still finds it.
  EXPECT_GT(address.body.find("gsurl"), 1024u);
  ASSERT_TRUE(Gsurl(address.body));
  EXPECT_EQ(Unescape(*Gsurl(address.body)), sim_->baseUrl() + "/vip/chat.html?server_id=5");

  ASSERT_TRUE(sim_->SetFault("version", "long"));
  HttpResult none = HttpGet(Url("/getClientVersion.php?p=Vex&g=mrln&v=2.0.0.0"));
  EXPECT_GT(none.body.size(), 1024u);
  EXPECT_TRUE(none.body.starts_with("-1"));
  HttpResult newer = HttpGet(Url("/getClientVersion.php?p=Vex&g=mrln&v=1.0.0.0"));
  EXPECT_GT(newer.body.size(), 1024u);
  EXPECT_TRUE(newer.body.starts_with(sim_->baseUrl() + "/download/mrlntmp?"));
  // The padded download address still works, because only the path is matched against the offer.
  EXPECT_EQ(HttpGet(newer.body).status, 200);

  const size_t chatSize = HttpGet(Url("/vip/chat.html?server_id=5")).body.size();
  ASSERT_TRUE(sim_->SetFault("chat", "long"));
  HttpResult chat = HttpGet(Url("/vip/chat.html?server_id=5"));
  // The chat page must grow by more than a kilobyte and still hold its script.
  EXPECT_GT(chat.body.size(), chatSize + 1024);
  EXPECT_NE(chat.body.find("getGsName"), std::string::npos);
}

TEST_F(SimHttpTest, GsurlFormsMatchTheirNames) {
  const std::string escaped =
      "http:\\/\\/127.0.0.1:" + std::to_string(sim_->port()) + "\\/vip\\/chat.html?server_id=8";
  const std::string plain = Unescape(escaped);
  struct Case {
    std::string form, body;
  } cases[] = {
      {"escaped", "{\"ret\":0,\"gsurl\":\"" + escaped + "\"}"},
      {"plain", "{\"ret\":0,\"gsurl\":\"" + plain + "\"}"},
      {"blank", "{\"ret\":0,\"gsurl\": \"" + escaped + "\"}"},
      {"missing", "{\"ret\":0,\"vipurl\":\"" + escaped + "\"}"},
      {"unclosed", "{\"ret\":0,\"gsurl\":\"" + escaped},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(sim_->SetFault("client", "gsurl:" + c.form));
    EXPECT_EQ(HttpGet(Url(AddressQuery("8"))).body, c.body) << c.form;
  }
}

TEST_F(SimHttpTest, ControlRefusesBadFaultsAndTakesJson) {
  for (const std::string body :
       {"endpoint=nowhere&fault=stall", "endpoint=client&fault=explode", "endpoint=client&fault=status",
        "endpoint=client&fault=status:abc", "endpoint=client&fault=status:99",
        "endpoint=client&fault=gsurl:odd", "endpoint=client&fault=stall:3"}) {
    // Refused in turn: unknown endpoint, unknown fault, status without a code, non-numeric code,
    // code 99, unknown gsurl form, and stall with an argument.
    EXPECT_EQ(HttpPost(Url("/__control/fault"), body).status, 400) << body;
  }
  EXPECT_EQ(HttpPost(Url("/__control/fault"), "{\"endpoint\":", "application/json").status, 400);
  // The refused requests must leave the client endpoint answering normally.
  EXPECT_EQ(HttpGet(Url(AddressQuery("1"))).status, 200);

  HttpResult set = HttpPost(Url("/__control/fault"),
                            R"({"endpoint":"version","fault":"status","status":418})", "application/json");
  EXPECT_EQ(set.status, 200) << set.body;
  EXPECT_NE(set.body.find("\"version\":{\"transport\":\"status\",\"status\":418"), std::string::npos);
  EXPECT_EQ(HttpGet(Url("/getClientVersion.php?p=Vex&g=mrln&v=1")).status, 418);
}

TEST_F(SimHttpTest, RequestLogHoldsOneJsonLinePerRequest) {
  HttpOptions o;
  o.cookie = "a=b";
  HttpRequest(Url(AddressQuery("42")), o);
  HttpGet(Url("/favicon.ico"));

  const auto lines = sim_->RequestLog();
  // Only these two requests are expected, because SetUp reset the simulator first.
  ASSERT_EQ(lines.size(), 2u);
  const std::string file = testing_support::ReadFile(home_->root() / "requests.jsonl");
  // The file holds the same two lines, in order and newline-terminated.
  EXPECT_NE(file.find(lines[0] + "\n" + lines[1] + "\n"), std::string::npos);

  platform::GObjectPtr<JsonParser> parser(json_parser_new());
  ASSERT_TRUE(json_parser_load_from_data(parser.get(), lines[0].c_str(), -1, nullptr)) << lines[0];
  JsonObject* o0 = json_node_get_object(json_parser_get_root(parser.get()));
  EXPECT_STREQ(json_object_get_string_member(o0, "method"), "GET");
  EXPECT_STREQ(json_object_get_string_member(o0, "path"), "/client.html");
  // substr(13) drops "/client.html?", which is 12 characters plus the '?'.
  EXPECT_EQ(json_object_get_string_member(o0, "query"), AddressQuery("42").substr(13));
  EXPECT_STREQ(json_object_get_string_member(o0, "endpoint"), "client");
  EXPECT_TRUE(json_object_has_member(o0, "time"));
  JsonObject* headers = json_object_get_object_member(o0, "headers");
  EXPECT_STREQ(json_object_get_string_member(headers, "User-Agent"), "mrln-tests");
  EXPECT_STREQ(json_object_get_string_member(headers, "Cookie"), "a=b");
  // A path no endpoint owns is still logged, with the endpoint "other".
  EXPECT_NE(lines[1].find("\"endpoint\":\"other\""), std::string::npos);
  EXPECT_EQ(sim_->RequestsTo("/client.html"), std::vector<std::string>{lines[0]});
}

TEST(SimCommandLine, FlagsSetTheStateThatAResetReturnsTo) {
  // Both spellings of the flag, "--fault x" and "--fault=x", are accepted.
  SimProcess sim({"--fault", "version=status:500", "--fault=client=gsurl:missing", "--auto-login", "3"});
  auto check = [&] {
    EXPECT_EQ(HttpGet(sim.baseUrl() + "/getClientVersion.php?p=Vex&g=mrln&v=1").status, 500);
    EXPECT_FALSE(Gsurl(HttpGet(sim.baseUrl() + AddressQuery("1")).body));
    const std::string login = HttpGet(sim.baseUrl() + "/mini/login.html").body;
    EXPECT_NE(login.find("if (\"1\" !== \"1\") return;"), std::string::npos);
    EXPECT_NE(login.find("name=\"server\" value=\"3\""), std::string::npos);
  };
  check();

  ASSERT_TRUE(sim.SetFault("version", "none"));
  ASSERT_TRUE(sim.SetFault("login", "status:404"));
  // An empty value switches auto-login off.
  ASSERT_TRUE(sim.AutoLogin(""));
  EXPECT_EQ(HttpGet(sim.baseUrl() + "/getClientVersion.php?p=Vex&g=mrln&v=1").status, 200);
  // After the changes above, Reset must bring back exactly the state the flags set.
  ASSERT_TRUE(sim.Reset());
  check();
  // An explicit query still wins over the simulator's auto-login.
  EXPECT_NE(HttpGet(sim.baseUrl() + "/mini/login.html?auto=0").body.find("if (\"\" !== \"1\") return;"),
            std::string::npos);
}

TEST(SimCommandLine, BenchModesStillEveryPageButTheFrameRateGame) {
  const std::string game = "/game/play_gamecode?server_id=2&gkey=mrln&time=1";
  const std::string noFrames = "window.requestAnimationFrame = function () { return 0; }";
  SimProcess bench({"--bench"});
  // --bench stubs requestAnimationFrame on the game page and adds the mark calls.
  const std::string plain = HttpGet(bench.baseUrl() + game).body;
  EXPECT_NE(plain.find("/__bench/mark?name="), std::string::npos);
  EXPECT_NE(plain.find(noFrames), std::string::npos);
  EXPECT_NE(plain.find("id=\"player\""), std::string::npos);

  SimProcess fps({"--bench-fps"});
  const std::string animated = HttpGet(fps.baseUrl() + game).body;
  EXPECT_NE(animated.find("/__bench/mark?name="), std::string::npos);
  EXPECT_NE(animated.find("\"fps-start\""), std::string::npos);
  EXPECT_EQ(animated.find(noFrames), std::string::npos);
  // --bench-fps leaves animation running on the game page only; the login page is still stubbed.
  EXPECT_NE(HttpGet(fps.baseUrl() + "/mini/login.html").body.find(noFrames), std::string::npos);
  EXPECT_EQ(HttpGet(fps.baseUrl() + "/__bench/mark?name=fps&frames=1").status, 204);
}

}  // namespace
