#pragma once
// Tests and the platform simulator: plain HTTP through libcurl, control of
// the simulator's faults and request log, and a private simulator process on
// a free port for tests that need fault state of their own.
//
//   testing_support::SimProcess sim;              // own simulator, port 0
//   sim.SetFault("client", "gsurl:blank");
//   auto r = testing_support::HttpGet(sim.baseUrl() + "/client.html?...");
//
//   auto bench = testing_support::SimClient::FromEnvironment();  // the GUI bench's
#include <curl/curl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"

extern char** environ;

namespace testing_support {

struct HttpResult {
  CURLcode code = CURLE_OK;  // transfer result (CURLE_OPERATION_TIMEDOUT, CURLE_PARTIAL_FILE, ...)
  long status = 0;
  std::string headers;  // the raw header block(s)
  std::string body;
  double seconds = 0;

  bool HasHeader(const std::string& name) const {
    std::string lower = headers, wanted = name + ":";
    for (auto* s : {&lower, &wanted})
      for (auto& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("\n" + wanted) != std::string::npos;
  }
};

struct HttpOptions {
  long timeoutMs = 10000;
  std::string cookie;                   // sent as the Cookie header
  std::string range;                    // "first-last" for a Range request
  std::optional<std::string> postBody;  // POST with this body when set
  std::string contentType = "application/x-www-form-urlencoded";
};

inline HttpResult HttpRequest(const std::string& url, const HttpOptions& options = {}) {
  HttpResult result;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  auto append = [](char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
  };
  using Writer = size_t (*)(char*, size_t, size_t, void*);
  curl_slist* headers = nullptr;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, options.timeoutMs);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, static_cast<Writer>(append));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, static_cast<Writer>(append));
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &result.headers);
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "mrln-tests");
  if (!options.cookie.empty()) curl_easy_setopt(curl.get(), CURLOPT_COOKIE, options.cookie.c_str());
  if (!options.range.empty()) curl_easy_setopt(curl.get(), CURLOPT_RANGE, options.range.c_str());
  if (options.postBody) {
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, options.postBody->c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(options.postBody->size()));
    headers = curl_slist_append(headers, ("Content-Type: " + options.contentType).c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  }
  auto start = std::chrono::steady_clock::now();
  result.code = curl_easy_perform(curl.get());
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
  curl_slist_free_all(headers);
  return result;
}

inline HttpResult HttpGet(const std::string& url, long timeoutMs = 10000) {
  HttpOptions o;
  o.timeoutMs = timeoutMs;
  return HttpRequest(url, o);
}

inline HttpResult HttpPost(const std::string& url, const std::string& body,
                           const std::string& contentType = "application/x-www-form-urlencoded") {
  HttpOptions o;
  o.postBody = body;
  o.contentType = contentType;
  return HttpRequest(url, o);
}

// Talks to a running simulator through its control endpoint.
class SimClient {
 public:
  explicit SimClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

  // The GUI bench's simulator (VEX_PLATFORM_URL); nothing when not in the bench.
  static std::optional<SimClient> FromEnvironment() {
    const char* url = std::getenv("VEX_PLATFORM_URL");
    if (!url || !*url) return std::nullopt;
    return SimClient(url);
  }

  const std::string& baseUrl() const { return baseUrl_; }

  // endpoint: login game client chat version download; fault: status:404,
  // stall, drip:MS, short, nolength, long, gsurl:blank, none...
  bool SetFault(const std::string& endpoint, const std::string& fault) const {
    return HttpPost(baseUrl_ + "/__control/fault", "endpoint=" + endpoint + "&fault=" + fault).status == 200;
  }
  bool Reset() const { return HttpPost(baseUrl_ + "/__control/reset", "").status == 200; }
  bool OfferUpdate(const std::string& file, const std::string& version) const {
    return HttpPost(baseUrl_ + "/__control/update", "file=" + file + "&version=" + version).status == 200;
  }
  // The bare login page logs in and enters `server` by itself; "" turns it off.
  bool AutoLogin(const std::string& server) const {
    return HttpPost(baseUrl_ + "/__control/autologin", "server=" + server).status == 200;
  }
  // The request log since the last Reset, one JSON object per line.
  std::vector<std::string> RequestLog() const {
    std::vector<std::string> lines;
    std::istringstream in(HttpGet(baseUrl_ + "/__control/log").body);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // What the chat page reported the player sent (its "/vip/said?text=..."
  // requests), decoded, in order.
  std::vector<std::string> ChatSaid() const {
    std::vector<std::string> said;
    const std::string key = "\"query\":\"text=";
    for (const auto& line : RequestsTo("/vip/said")) {
      auto at = line.find(key);
      if (at == std::string::npos) continue;
      at += key.size();
      const std::string raw = line.substr(at, line.find('"', at) - at);
      int length = 0;
      char* text = curl_easy_unescape(nullptr, raw.c_str(), static_cast<int>(raw.size()), &length);
      said.emplace_back(text, static_cast<std::size_t>(length));
      curl_free(text);
    }
    return said;
  }
  // The log lines of requests to `path` (e.g. "/client.html"), in order.
  std::vector<std::string> RequestsTo(const std::string& path) const {
    std::vector<std::string> out;
    for (auto& line : RequestLog()) {
      if (line.find("\"path\":\"" + path + "\"") != std::string::npos) out.push_back(line);
    }
    return out;
  }

 protected:
  SimClient() = default;
  std::string baseUrl_;
};

// A private simulator on a free port, ended (by its PID) with the object.
class SimProcess : public SimClient {
 public:
  explicit SimProcess(std::vector<std::string> extraArgs = {}) {
    const std::string exe = BuildPath("bin/vex-platform-sim").string();
    std::vector<std::string> args = {exe, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      throw std::runtime_error("cannot start " + exe);
    }
    std::string line = ReadLine(out[0], 10000);
    close(out[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
      Stop();
      throw std::runtime_error("the simulator did not report its port");
    }
    baseUrl_ = "http://127.0.0.1:" + std::to_string(port_);
  }
  ~SimProcess() { Stop(); }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }

 private:
  static std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  void Stop() {
    if (pid_ <= 0) return;
    EndProcess(pid_, SIGTERM);
    pid_ = 0;
  }

  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace testing_support
