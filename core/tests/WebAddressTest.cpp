#include "core/WebAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, HostsAndOriginsAsAPageSeesThem) {
  struct Case {
    const char* url;
    const char* host;
    const char* origin;
  } cases[] = {
      {"http://127.0.0.1:18790/vip/chat.html?server_id=2", "127.0.0.1", "http://127.0.0.1:18790"},
      {"HTTPS://Game.Example.COM/play?x=1", "game.example.com", "https://game.example.com"},
      {"https://chat.example:443/", "chat.example", "https://chat.example"},  // the default port goes
      {"http://chat.example:80/", "chat.example", "http://chat.example"},
      {"http://chat.example:443/", "chat.example", "http://chat.example:443"},
      {"http://[::1]:8080/a", "::1", "http://[::1]:8080"},
      {"http://host", "host", "http://host"},
      {"http://host?q", "host", "http://host"},
      {"http://user:pw@host/", "host", "http://host"},  // user info is no part of where it leads
      {"http://127.0.0.1@evil.example/", "evil.example", "http://evil.example"},
      // A browser reads "\" as "/" and drops tabs and line breaks: so does this.
      {"http://evil.example\\@127.0.0.1/", "evil.example", "http://evil.example"},
      {"http://evil.exa\tmple/", "evil.example", "http://evil.example"},
      {"  http://host/  ", "host", "http://host"},
      // A stray "%" does not make a platform address unreadable.
      {"http://127.0.0.1:18790/game/play_gamecode?i=%%START%%", "127.0.0.1", "http://127.0.0.1:18790"},
      {"http://shop.example/buy?discount=100%", "shop.example", "http://shop.example"},
      {"http://shop.example/100%/x", "shop.example", "http://shop.example"},
      {"about:blank", "", ""},
      {"data:text/html,<p>hi", "", ""},
      {"file:///etc/passwd", "", ""},
      {"ftp://127.0.0.1/file", "127.0.0.1", ""},  // a host, but no web origin
      {"http:///nohost", "", ""},
      {"/mini/login.html", "", ""},
      {"not an address", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(app::HostOf(c.url), c.host);
    EXPECT_EQ(app::OriginOf(c.url), c.origin);
  }
}

}  // namespace
