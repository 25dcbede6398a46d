#pragma once
// Where a web address leads, read the one way every part of the launcher
// uses: GLib's URI parser, as lenient as WebKit is with what pages and
// platforms really send (a stray "%" in a query, "?i=%%START%%", is kept as
// it stands, not refused).
#include <string>

namespace app {

// The scheme of an address in lower case; empty when it has none.
std::string SchemeOf(const std::string& url);

// The host of an address in lower case, without the brackets of an IPv6
// address; empty when it has none (about:, data:) or does not parse.
std::string HostOf(const std::string& url);

// The origin of an http(s) address as a page's location.origin spells it:
// "scheme://host", plus ":port" when the port is not the scheme's default.
// User info is not part of it. Empty for every other address.
std::string OriginOf(const std::string& url);

}  // namespace app
