/*
 * Keeps a set of allowed hosts that ignores case, and sorts addresses by scheme. DecideTopLevel
 * loads allowed web hosts and about:blank, hands other web hosts to a browser and cancels the
 * rest. MayLoadInAnyFrame admits web, about, data and blob. LauncherHosts seeds the set from the
 * platform address and a build list.
 */
#include "browser/SitePolicy.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "core/StringTable.h"

#ifndef MRLN_EXTRA_HOSTS
#define MRLN_EXTRA_HOSTS ""
#endif

namespace browser {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsWebScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https";
}

}  // namespace

void HostAllowList::Allow(const std::string& host) {
  // Both storing and Allows lowercase, so "Game.Host" matches "game.host".
  if (!host.empty()) hosts_.insert(Lower(host));
}

void HostAllowList::AllowHostOf(const std::string& url) {
  Allow(HostOf(url));
}

void HostAllowList::AllowList(const std::string& hosts) {
  std::string host;
  // The appended comma flushes the last host; repeated separators give empty hosts, which Allow
  // drops, so "a.org, b.org" adds two.
  for (char c : hosts + ",") {
    if (c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c))) {
      Allow(host);
      host.clear();
    } else {
      host += c;
    }
  }
}

bool HostAllowList::Allows(const std::string& host) const {
  return !host.empty() && hosts_.count(Lower(host)) > 0;
}

TopLevelVerdict DecideTopLevel(const HostAllowList& hosts, const std::string& url) {
  const std::string scheme = app::SchemeOf(url);
  if (IsWebScheme(scheme)) {
    const std::string host = HostOf(url);
    // A web address without a host is cancelled rather than given to a browser.
    if (host.empty()) return TopLevelVerdict::kCancel;
    return hosts.Allows(host) ? TopLevelVerdict::kLoad : TopLevelVerdict::kOpenInBrowser;
  }
  // A window a page opens starts out empty.
  if (scheme == "about" && url.compare(0, 11, "about:blank") == 0 &&
      (url.size() == 11 || url[11] == '#' || url[11] == '?'))
    return TopLevelVerdict::kLoad;
  // Here too go about: pages other than about:blank, such as about:blankx.
  return TopLevelVerdict::kCancel;
}

bool MayLoadInAnyFrame(const std::string& url) {
  const std::string scheme = app::SchemeOf(url);
  return IsWebScheme(scheme) || scheme == "about" || scheme == "data" || scheme == "blob";
}

HostAllowList LauncherHosts() {
  HostAllowList list;
  list.AllowHostOf(app::PlatformBaseUrl());
  list.AllowList(MRLN_EXTRA_HOSTS);
  return list;
}

}  // namespace browser
