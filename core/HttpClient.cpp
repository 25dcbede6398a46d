#include "core/HttpClient.h"

#include <curl/curl.h>

#include <glib.h>

#include <chrono>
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
  CURL* handle = nullptr;
  const HttpSink* sink = nullptr;
  const HttpHeadersHook* onHeaders = nullptr;
  const HttpOptions* options = nullptr;
  bool headersSeen = false;
  bool aborted = false;
  std::string abortReason;
  // The current minimum-rate window: when it began and the count then.
  std::chrono::steady_clock::time_point windowStart = std::chrono::steady_clock::now();
  long long windowBytes = 0;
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

// libcurl calls this about once a second, also while nothing arrives, so the
// rate window and the caller's hook see a stalled transfer too.
int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  const HttpOptions& o = *t.options;
  if (o.minBytes > 0 && o.minBytesSeconds > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now - t.windowStart >= std::chrono::seconds(o.minBytesSeconds)) {
      if (received - t.windowBytes < o.minBytes) {
        t.abortReason = "less than " + std::to_string(o.minBytes) + " bytes arrived in " +
                        std::to_string(o.minBytesSeconds) + " s";
        return 1;
      }
      t.windowStart = now;
      t.windowBytes = received;
    }
  }
  if (o.progress && !o.progress(received, total)) {
    t.abortReason = "transfer stopped by the receiver";
    return 1;
  }
  return 0;
}

bool IsHttps(const std::string& url) {
  return g_ascii_strncasecmp(url.c_str(), "https://", 8) == 0;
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
  Transfer t;
  t.handle = h;
  t.sink = &sink;
  t.onHeaders = &onHeaders;
  t.options = &options;
  char errbuf[CURL_ERROR_SIZE] = {};
  const std::string agent = std::string("mirelune-launcher/") + MRLN_VERSION_TEXT;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Whatever an https address promised must not be undone by a redirect.
  const bool https = IsHttps(url);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  if (options.connectTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  if (options.totalTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);

  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  result.contentLength = ContentLength(h);
  if (rc == CURLE_OK && !EnsureHeaders(t)) t.aborted = true;  // an empty body still gets the hook
  result.transferred = rc == CURLE_OK && !t.aborted;
  result.endedEarly = rc == CURLE_PARTIAL_FILE;
  // An https address itself is always supported: refusing a scheme can only
  // come from where a redirect pointed.
  result.refusedRedirect = https && rc == CURLE_UNSUPPORTED_PROTOCOL;
  if (!result.transferred) {
    if (t.aborted) {
      result.error = "transfer stopped by the receiver";
    } else if (!t.abortReason.empty()) {
      result.error = t.abortReason;
    } else {
      result.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
  }
  return result;
}

}  // namespace platform
