/*
 * Tests the site policy's address rules: which top-level addresses load in the view, go to the
 * player's browser or are cancelled, which addresses any frame may load, and how an allow list is
 * filled from a list string. A HostAllowList is filled first with Allow, AllowHostOf or AllowList,
 * then handed to DecideTopLevel; MayLoadInAnyFrame needs no list.
 */
#include "browser/SitePolicy.h"

#include <gtest/gtest.h>

#include "core/StringTable.h"

namespace {

using namespace browser;

TEST(SitePolicyTest, TopLevelPagesStayOnThePlatformsHosts) {
  HostAllowList hosts;
  hosts.Allow("127.0.0.1");
  // Only the host is taken from this address, and the cases below expect it to match in any letter
  // case, port or scheme.
  hosts.AllowHostOf("http://GAME.example:8080/game/play_gamecode?server_id=2");
  hosts.Allow("");
  const auto kLoad = TopLevelVerdict::kLoad;
  const auto kBrowser = TopLevelVerdict::kOpenInBrowser;
  const auto kCancel = TopLevelVerdict::kCancel;
  struct Case {
    const char* url;
    TopLevelVerdict verdict;
  } cases[] = {
      {"http://127.0.0.1:1/any/path", kLoad},  // any port and scheme of an allowed host
      {"https://game.example/pay", kLoad},
      {"http://Game.Example/", kLoad},
      {"http://outside.invalid/welcome", kBrowser},
      {"https://game.example.evil.test/", kBrowser},  // an allowed name as a prefix
      {"http://evil.test/?next=http://127.0.0.1/", kBrowser},
      {"http://127.0.0.1@evil.test/", kBrowser},  // user info
      {"http://127.0.0.1.evil.test/", kBrowser},
      {"http://localhost/", kBrowser},                 // another name for the same machine
      {"http://127.0.0.1:1/play?i=%%START%%", kLoad},  // a stray "%" is kept, not refused
      {"http://game.example/buy?discount=100%", kLoad},
      {"http://evil.test\\@127.0.0.1/", kBrowser},  // "\\" is "/" to a browser: evil.test
      {"about:blank", kLoad},                       // a page's new window starts empty
      {"about:blank#top", kLoad},
      {"about:blankx", kCancel},
      {"about:config", kCancel},
      {"data:text/html,<script>alert(1)</script>", kCancel},
      {"file:///home/player/.ssh/id_rsa", kCancel},
      {"javascript:alert(1)", kCancel},
      {"mailto:gm@game.example", kCancel},
      {"ftp://127.0.0.1/", kCancel},
      {"blob:http://127.0.0.1/1234", kCancel},
      {"http:///nohost", kCancel},
      {"", kCancel},
  };
  // The trace names the address in a failure, since every case shares one assertion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(DecideTopLevel(hosts, c.url), c.verdict);
  }
}

TEST(SitePolicyTest, FramesMayLoadOnlyTheWebsOwnSchemes) {
  // about:srcdoc, data and blob pass in frames though the same schemes are cancelled at top level.
  for (const char* url : {"http://anywhere.example/ad", "https://x.example/", "about:srcdoc", "about:blank",
                          "data:text/html,x", "blob:http://127.0.0.1/1"})
    EXPECT_TRUE(MayLoadInAnyFrame(url)) << url;
  for (const char* url : {"file:///etc/passwd", "mailto:a@b.example", "ftp://x/", "vex-launcher:run", ""})
    EXPECT_FALSE(MayLoadInAnyFrame(url)) << url;
}

TEST(SitePolicyTest, TheBuildsListAndThePlatformsHost) {
  HostAllowList hosts;
  // Commas, semicolons and blanks all separate names, empty entries are skipped, and names match
  // in any case.
  hosts.AllowList("pay.example, Help.Example;cdn.example \t news.example,,");
  for (const char* host : {"pay.example", "help.example", "cdn.example", "news.example"})
    EXPECT_TRUE(hosts.Allows(host)) << host;
  EXPECT_FALSE(hosts.Allows(""));
  // "example" ends every allowed name but is not one: only whole names match.
  EXPECT_FALSE(hosts.Allows("example"));
  EXPECT_TRUE(LauncherHosts().Allows(HostOf(app::PlatformBaseUrl())));
}

}  // namespace
