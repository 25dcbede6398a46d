#pragma once
// Where the launcher's web views may go. They show the platform's own sites
// only: the host of the platform address, the host of the game address the
// login page handed over, the host of the VIP chat address, and the hosts the
// build adds (CMake setting VEX_EXTRA_HOSTS). A top-level page anywhere else
// belongs in the player's own browser; other schemes have no business at the
// top level at all. Frames inside a page are the page's affair.
//
// Portable rules only: the WebKit side (browser/SiteGuard) asks them.
#include <set>
#include <string>

#include "core/WebAddress.h"

namespace browser {

// Hosts and origins are read the launcher's one way (core/WebAddress).
using app::HostOf;
using app::OriginOf;

class HostAllowList {
 public:
  // Adds a host (any case); an empty one is ignored.
  void Allow(const std::string& host);
  // Adds the host of an address, if it has one.
  void AllowHostOf(const std::string& url);
  // Adds each host of a list separated by commas, semicolons or blanks.
  void AllowList(const std::string& hosts);
  bool Allows(const std::string& host) const;

 private:
  std::set<std::string> hosts_;
};

enum class TopLevelVerdict {
  kLoad,           // one of the platform's sites (or an empty page)
  kOpenInBrowser,  // an http(s) site of someone else: the player's browser shows it
  kCancel,         // any other scheme: nothing happens
};

// What to do with a navigation of a view's top-level page to `url`.
TopLevelVerdict DecideTopLevel(const HostAllowList& hosts, const std::string& url);

// Whether any frame may load `url` at all: the web's own schemes (http, https,
// about, data, blob). WebKit does not say whether a navigation is a frame's
// before it starts, so other schemes are refused in every frame; none of them
// shows a page in a frame anyway.
bool MayLoadInAnyFrame(const std::string& url);

// The launcher's list as it starts: the platform's host and the build's extra
// hosts. A browser session keeps one (BrowserSession::SiteHosts); the main
// window and the chat window add the game and chat hosts to it before their
// views go there.
HostAllowList LauncherHosts();

}  // namespace browser
