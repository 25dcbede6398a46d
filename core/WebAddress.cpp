#include "core/WebAddress.h"

#include <glib.h>

#include <algorithm>

namespace app {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return g_ascii_tolower(c); });
  return text;
}

// What a browser drops from an address before reading it: blanks and control
// characters at either end, tabs and line breaks anywhere.
std::string Trimmed(const std::string& url) {
  std::size_t begin = 0;
  std::size_t end = url.size();
  while (begin < end && static_cast<unsigned char>(url[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(url[end - 1]) <= ' ') --end;
  std::string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (url[i] != '\t' && url[i] != '\n' && url[i] != '\r') out += url[i];
  }
  return out;
}

std::string SchemeOfTrimmed(const std::string& url) {
  char* scheme = g_uri_parse_scheme(url.c_str());
  std::string out = scheme ? Lower(scheme) : std::string();
  g_free(scheme);
  return out;
}

struct UriParts {
  std::string scheme;
  std::string host;
  int port = -1;
};

bool Parse(const std::string& url, UriParts& parts) {
  std::string text = Trimmed(url);
  // For http(s) a browser reads a "\" before the query as a "/". Without
  // this, "http://evil.test\@127.0.0.1/" would read as a visit to 127.0.0.1
  // while the browser goes to evil.test.
  const std::string scheme = SchemeOfTrimmed(text);
  if (scheme == "http" || scheme == "https") {
    const std::size_t stop = std::min(text.find('?'), text.find('#'));
    for (std::size_t i = 0; i < text.size() && i < stop; ++i) {
      if (text[i] == '\\') text[i] = '/';
    }
  }
  // Relaxed and left encoded: a "%" that starts no escape stays a "%", as in
  // WebKit, instead of failing the whole address.
  constexpr auto kFlags = static_cast<GUriFlags>(G_URI_FLAGS_PARSE_RELAXED | G_URI_FLAGS_ENCODED);
  GUri* uri = g_uri_parse(text.c_str(), kFlags, nullptr);
  if (!uri) return false;
  parts.scheme = Lower(g_uri_get_scheme(uri));
  const char* host = g_uri_get_host(uri);
  parts.host = host ? Lower(host) : std::string();
  parts.port = g_uri_get_port(uri);
  g_uri_unref(uri);
  return true;
}

}  // namespace

std::string SchemeOf(const std::string& url) {
  return SchemeOfTrimmed(Trimmed(url));
}

std::string HostOf(const std::string& url) {
  UriParts parts;
  return Parse(url, parts) ? parts.host : std::string();
}

std::string OriginOf(const std::string& url) {
  UriParts parts;
  if (!Parse(url, parts) || (parts.scheme != "http" && parts.scheme != "https") || parts.host.empty()) return {};
  const int defaultPort = parts.scheme == "https" ? 443 : 80;
  // An IPv6 address keeps its brackets in an origin.
  const std::string host = parts.host.find(':') != std::string::npos ? "[" + parts.host + "]" : parts.host;
  std::string origin = parts.scheme + "://" + host;
  if (parts.port > 0 && parts.port != defaultPort) origin += ":" + std::to_string(parts.port);
  return origin;
}

}  // namespace app
