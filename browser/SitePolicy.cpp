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

std::string SchemeOf(const std::string& url) {
  char* scheme = g_uri_parse_scheme(url.c_str());
  std::string out = scheme ? Lower(scheme) : std::string();
  g_free(scheme);
  return out;
}

bool IsWebScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https";
}

struct UriParts {
  std::string scheme;
  std::string host;
  int port = -1;
};

bool Parse(const std::string& url, UriParts& parts) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  parts.scheme = Lower(g_uri_get_scheme(uri));
  const char* host = g_uri_get_host(uri);
  parts.host = host ? Lower(host) : std::string();
  parts.port = g_uri_get_port(uri);
  g_uri_unref(uri);
  return true;
}

}  // namespace

std::string HostOf(const std::string& url) {
  UriParts parts;
  return Parse(url, parts) ? parts.host : std::string();
}

std::string OriginOf(const std::string& url) {
  UriParts parts;
  if (!Parse(url, parts) || !IsWebScheme(parts.scheme) || parts.host.empty()) return {};
  const int defaultPort = parts.scheme == "https" ? 443 : 80;
  // An IPv6 address keeps its brackets in an origin.
  const std::string host = parts.host.find(':') != std::string::npos ? "[" + parts.host + "]" : parts.host;
  std::string origin = parts.scheme + "://" + host;
  if (parts.port > 0 && parts.port != defaultPort) origin += ":" + std::to_string(parts.port);
  return origin;
}

void HostAllowList::Allow(const std::string& host) {
  if (!host.empty()) hosts_.insert(Lower(host));
}

void HostAllowList::AllowHostOf(const std::string& url) {
  Allow(HostOf(url));
}

void HostAllowList::AllowList(const std::string& hosts) {
  std::string host;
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
  UriParts parts;
  if (!Parse(url, parts)) return TopLevelVerdict::kCancel;
  if (IsWebScheme(parts.scheme)) {
    if (parts.host.empty()) return TopLevelVerdict::kCancel;
    return hosts.Allows(parts.host) ? TopLevelVerdict::kLoad : TopLevelVerdict::kOpenInBrowser;
  }
  // A window a page opens starts out empty.
  if (parts.scheme == "about" && url.compare(0, 11, "about:blank") == 0 &&
      (url.size() == 11 || url[11] == '#' || url[11] == '?'))
    return TopLevelVerdict::kLoad;
  return TopLevelVerdict::kCancel;
}

bool MayLoadInAnyFrame(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  return IsWebScheme(scheme) || scheme == "about" || scheme == "data" || scheme == "blob";
}

HostAllowList& SiteHosts() {
  static HostAllowList hosts = [] {
    HostAllowList list;
    list.AllowHostOf(app::PlatformBaseUrl());
    list.AllowList(MRLN_EXTRA_HOSTS);
    return list;
  }();
  return hosts;
}

}  // namespace browser
