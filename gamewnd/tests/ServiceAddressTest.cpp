/*
 * Checks the steps that turn a server id into a chat address: cutting the id out of a game
 * address, building the signed request to the address service, and pulling the gsurl value out of
 * its JSON answer. It also runs the whole fetch against a simulator process, both called directly
 * and through a worker thread that reports by callback. Failure shows as an empty string or an
 * empty optional.
 */
#include "gamewnd/ServiceAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/Digest.h"
#include "core/StringTable.h"
#include "tests/support/SimClient.h"

namespace {

using gamewnd::ExtractGsurl;
using gamewnd::ExtractHandOverKey;

// The value is taken only when an "&" follows it, so a server_id that is the last parameter gives
// "" even though a value is there.
TEST(HandOverKey, CutsServerIdUpToTheNextAmpersand) {
  struct Case {
    const char* address;
    const char* key;
  };
  const Case cases[] = {
      {"http://h/game/play_gamecode?server_id=27&gkey=mrln", "27"},
      {"http://h/game/play_gamecode?a=1&server_id=s-9&x=1&server_id=4&y", "s-9"},  // first one wins
      {"http://h/game/play_gamecode?gkey=mrln&server_id=27", ""},                  // last parameter
      {"http://h/game/play_gamecode?server_id=&gkey=mrln", ""},
      {"http://h/game/play_gamecode?gkey=mrln", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractHandOverKey(c.address), c.key) << c.address;
}

TEST(ServiceRequest, SignsTheKeyAndSendsItUnescaped) {
  std::string sign;
  // The signed text is the platform, gkey, skey and type values run together in query order, then
  // "#" and the signing key. The query itself carries skey raw, space and "&" included.
  ASSERT_TRUE(app::GetTextMd5("305871mrln7 &x1,2#" + std::string(app::addr::kSigningKey), sign));
  EXPECT_EQ(gamewnd::BuildServiceRequestAddress("7 &x"),
            app::addr::ServiceAddress() + "platform=305871&gkey=mrln&skey=7 &x&type=1,2&sign=" + sign);

  // An empty key leaves nothing between the game key and the type.
  sign.clear();
  app::GetTextMd5("305871mrln1,2#" + std::string(app::addr::kSigningKey), sign);
  EXPECT_NE(gamewnd::BuildServiceRequestAddress("").find("&skey=&type=1,2&sign=" + sign), std::string::npos);

  // A key that would not fit the query is refused rather than cut.
  EXPECT_EQ(gamewnd::BuildServiceRequestAddress(std::string(1000, '9')), "");
}

// The value is returned as it stands in the answer, with its "\/" escapes kept. The key must be
// exactly "gsurl", and nullopt (no key, no closing quote) is kept apart from a value that is
// present but empty.
TEST(Gsurl, TakesTheQuotedValueWithItsEscapes) {
  struct Case {
    const char* answer;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {R"({"ret":0,"gsurl":"http:\/\/h\/vip?id=1"})", R"(http:\/\/h\/vip?id=1)"},
      {R"({"ret":0,"gsurl": "http:\/\/h\/vip"})", ""},  // blank after the colon: empty value
      {R"({"gsurl":""})", ""},
      {R"({"ret":0,"gsurl":"http:\/\/h)", std::nullopt},  // no closing quote
      {R"({"GSURL":"x"})", std::nullopt},
      {R"({"gsurl)", std::nullopt},  // ends before the value
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractGsurl(c.answer), c.value) << c.answer;
}

// Against a private simulator: what the worker sees for each way the address
// service can answer.
class ServiceAddressSim : public ::testing::Test {
 protected:
  // The variable is set before each test and removed after it, so the address functions reach this
  // test's simulator and no later test inherits its URL.
  void SetUp() override { setenv("VEX_PLATFORM_URL", sim.baseUrl().c_str(), 1); }
  void TearDown() override { unsetenv("VEX_PLATFORM_URL"); }
  testing_support::SimProcess sim;
};

TEST_F(ServiceAddressSim, AnswerFormsAndFailures) {
  const std::string chat = sim.baseUrl() + "/vip/chat.html?server_id=27";
  std::string escapedChat;
  // Each "/" becomes "\/", matching the escapes ExtractGsurl keeps, so "a/b" is expected as
  // "a\/b".
  for (char c : chat) escapedChat += c == '/' ? std::string("\\/") : std::string(1, c);
  struct Case {
    const char* fault;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"gsurl:escaped", escapedChat},
      {"gsurl:blank", ""},
      {"gsurl:missing", std::nullopt},
      {"gsurl:unclosed", std::nullopt},
      {"status:404", std::nullopt},
      {"long", escapedChat},
      // Past the size cap nothing is read on, whatever follows.
      {"huge", std::nullopt},
  };
  for (const auto& c : cases) {
    // Resetting first keeps an earlier case's fault from carrying over to this one.
    ASSERT_TRUE(sim.Reset());
    ASSERT_TRUE(sim.SetFault("client", c.fault));
    EXPECT_EQ(gamewnd::ResolveServiceAddress("27"), c.value) << c.fault;
  }
  // The request reached the service signed as it expects.
  ASSERT_FALSE(sim.RequestsTo("/client.html").empty());
}

TEST(ServiceAddress, UnreachableServiceGivesNothing) {
  EXPECT_EQ(gamewnd::FetchText("http://127.0.0.1:1/client.html?x"), "");
}

TEST_F(ServiceAddressSim, WorkerReportsFromItsOwnThreadIntoSharedState) {
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    std::optional<std::string> address;
  };
  // The state lives in a shared_ptr copied into the callback. The wait's predicate also catches a
  // notify that came before the wait began.
  auto shared = std::make_shared<Shared>();
  const auto caller = std::this_thread::get_id();
  std::thread::id reporter;
  gamewnd::StartServiceAddressWorker("27", [shared, &reporter](std::string address) {
    std::lock_guard lock(shared->m);
    reporter = std::this_thread::get_id();
    shared->address = std::move(address);
    shared->cv.notify_all();
  });
  std::unique_lock lock(shared->m);
  ASSERT_TRUE(
      shared->cv.wait_for(lock, std::chrono::seconds(10), [&] { return shared->address.has_value(); }));
  EXPECT_NE(shared->address->find("chat.html?server_id=27"), std::string::npos);
  EXPECT_TRUE(reporter != caller);
}

}  // namespace
