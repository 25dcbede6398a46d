// The HTTP client against the platform simulator over real sockets, one row
// per answer the launcher has to live with.
#include <gtest/gtest.h>

#include <optional>

#include "core/HttpClient.h"
#include "tests/support/SimClient.h"

using platform::HttpGet;
using platform::HttpOptions;
using testing_support::SimProcess;

namespace {

// The result together with the body the receiver gathered.
struct Fetched {
  platform::HttpResult result;
  std::string body;
};

// The receiver appends every chunk and returns true to keep the transfer going.
Fetched Fetch(const std::string& url, const HttpOptions& options = {}) {
  Fetched f;
  f.result = HttpGet(url, options, [&](std::string_view chunk) {
    f.body.append(chunk);
    return true;
  });
  return f;
}

// The simulator answers this version query with the body "0" unless a fault is set.
const char* kVersionPath = "/getClientVersion.php?p=Vex&g=mrln&v=1.0.0.0";

}  // namespace

TEST(HttpClient, AnswersAndFaults) {
  SimProcess sim;
  const std::string url = sim.baseUrl() + kVersionPath;

  // Faults add up in the simulator; each row starts from a clean endpoint.
  auto only = [&](const char* fault) {
    return sim.SetFault("version", "none") && sim.SetFault("version", fault);
  };

  // With no fault: status 200, body "0" and a Content-Length of 1.
  auto ok = Fetch(url);
  EXPECT_TRUE(ok.result.transferred) << ok.result.error;
  EXPECT_EQ(ok.result.status, 200);
  EXPECT_EQ(ok.body, "0");
  ASSERT_TRUE(ok.result.contentLength.has_value());
  EXPECT_EQ(*ok.result.contentLength, 1);

  ASSERT_TRUE(only("status:404"));
  auto notFound = Fetch(url);
  EXPECT_TRUE(notFound.result.transferred);
  EXPECT_EQ(notFound.result.status, 404);

  ASSERT_TRUE(only("nolength"));
  auto noLength = Fetch(url);
  EXPECT_TRUE(noLength.result.transferred) << noLength.result.error;
  EXPECT_FALSE(noLength.result.contentLength.has_value());

  // Fewer bytes than announced: not transferred, and endedEarly tells this apart from other
  // failures.
  ASSERT_TRUE(only("short"));
  auto shortBody = Fetch(url);
  EXPECT_FALSE(shortBody.result.transferred) << "a body shorter than announced is an error";
  EXPECT_FALSE(shortBody.result.error.empty());
  EXPECT_TRUE(shortBody.result.endedEarly);

  ASSERT_TRUE(only("long"));
  auto longBody = Fetch(url);
  EXPECT_TRUE(longBody.result.transferred) << longBody.result.error;
  EXPECT_GT(longBody.body.size(), 1024u);

  // At least 1 byte per second is demanded, so a server that sends nothing ends the transfer
  // instead of hanging it; endedEarly stays false, unlike the short body.
  ASSERT_TRUE(only("stall"));
  HttpOptions limited;
  limited.minBytes = 1;
  limited.minBytesSeconds = 1;
  auto stalled = Fetch(url, limited);
  EXPECT_FALSE(stalled.result.transferred) << "a stalled server must not hang the caller";
  EXPECT_FALSE(stalled.result.endedEarly);
}

TEST(HttpClient, ReceiverCanStopTheTransfer) {
  SimProcess sim;
  ASSERT_TRUE(sim.SetFault("version", "status:500"));
  bool bodySeen = false;
  long statusSeen = 0;
  // The second callback sees the status and announced length before any body; refusing status 500
  // stops the transfer, so the body receiver is never called and nothing counts as transferred.
  const auto r = HttpGet(
      sim.baseUrl() + kVersionPath, {},
      [&](std::string_view) {
        bodySeen = true;
        return true;
      },
      [&](long status, std::optional<long long>) {
        statusSeen = status;
        return status < 400;
      });
  EXPECT_EQ(statusSeen, 500);
  EXPECT_FALSE(bodySeen);
  EXPECT_FALSE(r.transferred);
}

TEST(HttpClient, UnreachableHostReportsLibcurlsText) {
  std::optional<SimProcess> sim;
  sim.emplace();
  const std::string url = sim->baseUrl() + kVersionPath;
  sim.reset();  // nobody listens on that port any more
  HttpOptions o;
  // The connect timeout bounds the wait; with no answer the status stays 0 and only the error text
  // explains it.
  o.connectTimeoutMs = 2000;
  const auto r = Fetch(url, o);
  EXPECT_FALSE(r.result.transferred);
  EXPECT_EQ(r.result.status, 0);
  EXPECT_FALSE(r.result.error.empty());
}
