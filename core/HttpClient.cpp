#include "core/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  CURL* handle;
  const HttpSink* sink;
  const HttpHeadersHook* onHeaders;
  bool headersSeen = false;
  bool aborted = false;
};

std::optional<long long> ContentLength(CURL* h) {
  curl_off_t len = -1;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) != CURLE_OK || len < 0)
    return std::nullopt;
  return static_cast<long long>(len);
}

// Runs the headers hook once, on the first body byte or at the end.
bool EnsureHeaders(Transfer& t) {
  if (t.headersSeen) return true;
  t.headersSeen = true;
  if (!*t.onHeaders) return true;
  long status = 0;
  curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
  return (*t.onHeaders)(status, ContentLength(t.handle));
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (!EnsureHeaders(t) || !(*t.sink)(std::string_view(data, n))) {
    t.aborted = true;
    return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
  }
  return n;
}

// A header line of a redirect response restarts the header set.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) t.headersSeen = false;
  return size * count;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions& options, const HttpSink& sink,
                   const HttpHeadersHook& onHeaders) {
  GlobalInit();
  HttpResult result;
  CurlPtr curl(curl_easy_init());
  if (!curl) {
    result.error = "cannot create a transfer";
    return result;
  }
  CURL* h = curl.get();
  Transfer t{h, &sink, &onHeaders};
  char errbuf[CURL_ERROR_SIZE] = {};
  const std::string agent = std::string("mirelune-launcher/") + MRLN_VERSION_TEXT;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  if (options.connectTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  if (options.totalTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  if (options.lowSpeedSeconds > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
  }

  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  result.contentLength = ContentLength(h);
  if (rc == CURLE_OK && !EnsureHeaders(t)) t.aborted = true;  // an empty body still gets the hook
  result.transferred = rc == CURLE_OK && !t.aborted;
  result.endedEarly = rc == CURLE_PARTIAL_FILE;
  if (!result.transferred) {
    result.error =
        t.aborted ? "transfer stopped by the receiver" : (errbuf[0] ? errbuf : curl_easy_strerror(rc));
  }
  return result;
}

}  // namespace platform
