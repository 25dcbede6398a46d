#pragma once
// HTTP GET over libcurl, one easy handle per request: the proxy from the
// usual environment variables, redirects followed (at most 10; from an https
// address only to https), the user agent "mirelune-launcher/<version>". The body is handed to a sink chunk by
// chunk, so a download never has to fit in memory.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct HttpResult {
  bool transferred = false;                // false: libcurl reported an error (see `error`)
  long status = 0;                         // HTTP status of the last response, 0 if none came
  std::optional<long long> contentLength;  // the header's value, if sent
  std::string error;                       // libcurl's error text
  // The server closed the connection before the announced Content-Length
  // (libcurl's partial-file error): the body simply ended early, unlike a
  // timeout or a reset.
  bool endedEarly = false;
  // The address was https and a redirect pointed at another scheme.
  bool refusedRedirect = false;
};

// Reports the bytes received so far and the announced total (0 when not
// known yet); returning false stops the transfer.
using HttpProgressHook = std::function<bool(long long received, long long total)>;

struct HttpOptions {
  long connectTimeoutMs = 0;  // 0: libcurl's default
  long totalTimeoutMs = 0;    // 0: no limit
  // Abort when fewer than `minBytes` arrive within any `minBytesSeconds`
  // window counted from the start (0: never), with the error text saying so.
  long long minBytes = 0;
  long minBytesSeconds = 0;
  // Certificate authorities to trust instead of the system's (tests only).
  std::string caFile;
  HttpProgressHook progress;
};

// Returns false from the sink to abort the transfer.
using HttpSink = std::function<bool(std::string_view chunk)>;

// Called once when the response headers are complete, before any body chunk;
// returning false aborts the transfer (e.g. on an error status).
using HttpHeadersHook = std::function<bool(long status, std::optional<long long> contentLength)>;

HttpResult HttpGet(const std::string& url, const HttpOptions& options, const HttpSink& sink,
                   const HttpHeadersHook& onHeaders = {});

}  // namespace platform
