/*
 * Runs the simulator on libsoup, where one handler receives every request, converts it to a
 * Request and routes it. Control requests go straight to the control endpoint. Every other request
 * is logged, may then be cut short by the redirect or status fault set for its endpoint, and
 * otherwise reaches the first endpoint whose Owns accepts the path. The endpoints share settings_
 * by reference, so the addresses set by Listen and any control changes reach them at once. The
 * order is construct, then Configure, then Listen; Configure captures the state a reset returns
 * to.
 */
#include "sim/SimServer.h"

#include "sim/AddressService.h"
#include "sim/ChatPage.h"
#include "sim/GamePage.h"
#include "sim/HostilePages.h"
#include "sim/LoginPage.h"
#include "sim/SimOptions.h"
#include "sim/VersionService.h"

namespace sim {
namespace {

// Keys and values are decoded separately after splitting, so an encoded '&' or '=' stays data.
// emplace keeps the first value of a repeated name.
std::map<std::string, std::string> Decoded(std::string_view raw) {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : SplitQuery(raw)) out.emplace(FormDecode(k), FormDecode(v));
  return out;
}

constexpr const char* kBenchMarkPath = "/__bench/mark";

// Benchmarks time pages from the outside: every page reports its load event
// and the server list the click that enters a server, with the page's own
// wall clock, to the request log. Animation frames are switched off so that an
// idle page is really idle, except on the frame-rate game, which lives by them.
constexpr const char* kBenchScript = R"(<script>(function () {
  function mark(name) {
    navigator.sendBeacon("/__bench/mark?name=" + name + "&page=" + encodeURIComponent(location.pathname) +
                         "&t=" + Date.now());
  }
  window.addEventListener("load", function () { mark("load"); });
  document.addEventListener("click", function (e) {
    var link = e.target.closest ? e.target.closest("a") : null;
    if (link && link.href.indexOf("play_gamecode") >= 0) mark("handover");
  }, true);
})();</script>)";
constexpr const char* kNoFramesScript =
    R"(<script>window.requestAnimationFrame = function () { return 0; };</script>)";

// Only responses whose content type starts with text/html get the scripts. They are inserted right
// after the first literal "<head>", or at the very start when there is none, so a "<head
// lang=...>" tag does not match.
void AddBenchMarks(Response& response, bool frames) {
  if (response.contentType.rfind("text/html", 0) != 0) return;
  const auto head = response.body.find("<head>");
  response.body.insert(head == std::string::npos ? 0 : head + 6,
                       std::string(kBenchScript) + (frames ? "" : kNoFramesScript));
}

}  // namespace

// The listening addresses start empty; Listen and ListenTls fill them in.
SimServer::SimServer(const SimOptions& options)
    : settings_{"",
                "",
                options.updateFile,
                options.updateVersion,
                options.updateKey,
                options.updateSignature,
                options.autoLoginServer,
                options.benchMarks,
                options.benchFps},
      log_(options.requestLog),
      control_(faults_, log_, settings_,
               [this] {
                 // Restores the faults and settings captured by Configure but keeps the addresses,
                 // because the listeners stay on their ports. Only the in-memory log is emptied.
                 faults_ = startFaults_;
                 const std::string baseUrl = settings_.baseUrl;
                 const std::string tlsBaseUrl = settings_.tlsBaseUrl;
                 settings_ = startSettings_;
                 settings_.baseUrl = baseUrl;
                 settings_.tlsBaseUrl = tlsBaseUrl;
                 log_.Clear();
               }),
      tlsCert_(options.tlsCert),
      tlsKey_(options.tlsKey) {
  // Order matters because Route returns the first endpoint that owns a path, and HostilePages
  // comes last.
  endpoints_.push_back(std::make_unique<LoginPage>(settings_));
  endpoints_.push_back(std::make_unique<GamePage>(settings_));
  endpoints_.push_back(std::make_unique<AddressService>(settings_));
  endpoints_.push_back(std::make_unique<ChatPage>());
  endpoints_.push_back(std::make_unique<VersionService>(settings_));
  endpoints_.push_back(std::make_unique<DownloadHost>(settings_));
  endpoints_.push_back(std::make_unique<HostilePages>());
}

// A bad fault stops here, leaving the faults applied so far in place and the start state not yet
// captured.
bool SimServer::Configure(const SimOptions& options, std::string& error) {
  for (const auto& fault : options.faults) {
    if (!faults_.Apply(fault, error)) return false;
  }
  startFaults_ = faults_;
  startSettings_ = settings_;
  return true;
}

SimServer::~SimServer() {
  if (server_) soup_server_disconnect(server_.get());
}

bool SimServer::Listen(int port, std::string& error) {
  // Checked here so that a request log that could not be opened fails startup instead of silently
  // writing nothing.
  if (!log_.ok()) {
    error = "cannot open the request log";
    return false;
  }
  server_.reset(soup_server_new("server-header", "vex-platform-sim ", nullptr));
  // A null path registers the handler for every path, so all routing happens in Handle.
  soup_server_add_handler(server_.get(), nullptr, &SimServer::OnRequest, this, nullptr);
  GError* raw = nullptr;
  // Loopback only: the simulator must never be reachable from elsewhere.
  if (!soup_server_listen_local(server_.get(), static_cast<guint>(port), SOUP_SERVER_LISTEN_IPV4_ONLY,
                                &raw)) {
    platform::GErrorPtr err(raw);
    error = err->message;
    return false;
  }
  GSList* uris = soup_server_get_uris(server_.get());
  // With port 0 the system picks a free port, and the real one is read back from the first
  // listening address.
  if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  settings_.baseUrl = "http://127.0.0.1:" + std::to_string(port_);
  return tlsCert_.empty() || ListenTls(error);
}

bool SimServer::ListenTls(std::string& error) {
  GError* raw = nullptr;
  platform::GObjectPtr<GTlsCertificate> cert(
      g_tls_certificate_new_from_files(tlsCert_.c_str(), tlsKey_.c_str(), &raw));
  if (!cert) {
    platform::GErrorPtr err(raw);
    error = std::string("TLS certificate: ") + err->message;
    return false;
  }
  // The certificate goes on the same server, so both listeners share the one handler and its
  // endpoints; Request::https tells them apart.
  g_object_set(server_.get(), "tls-certificate", cert.get(), nullptr);
  // A second listener, on a free port of its own, speaks https.
  const auto options =
      static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY | SOUP_SERVER_LISTEN_HTTPS);
  if (!soup_server_listen_local(server_.get(), 0, options, &raw)) {
    platform::GErrorPtr err(raw);
    error = err->message;
    return false;
  }
  GSList* uris = soup_server_get_uris(server_.get());
  for (GSList* u = uris; u; u = u->next) {
    GUri* uri = static_cast<GUri*>(u->data);
    if (g_strcmp0(g_uri_get_scheme(uri), "https") == 0)
      settings_.tlsBaseUrl = "https://127.0.0.1:" + std::to_string(g_uri_get_port(uri));
  }
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  // Fails when no https address turned up, even if listening itself succeeded.
  return !settings_.tlsBaseUrl.empty();
}

void SimServer::OnRequest(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self) {
  static_cast<SimServer*>(self)->Handle(msg);
}

Endpoint* SimServer::Route(const std::string& path) const {
  for (const auto& e : endpoints_) {
    if (e->Owns(path)) return e.get();
  }
  return nullptr;
}

void SimServer::Handle(SoupServerMessage* msg) {
  Request request = ReadRequest(msg);
  // Control requests skip the log and every fault, so a test can always repair the simulator.
  if (ControlEndpoint::Owns(request.path)) {
    Send(msg, control_.Serve(request));
    return;
  }
  Endpoint* endpoint = Route(request.path);
  const EndpointId id = endpoint ? endpoint->id() : EndpointId::kOther;
  // Logged before faults apply, so requests answered by a fault, and bench marks, still appear in
  // the log.
  log_.Record(request, id);

  // Requests that no endpoint owns use the faults of kOther.
  const FaultSet& faults = faults_[id];
  if (!faults.redirectTo.empty()) {
    Response r = Response::Text("moved\n");
    r.status = 302;
    r.headers.emplace_back("Location", faults.redirectTo);
    Send(msg, r);
    return;
  }
  if (faults.transport == Transport::kStatus) {
    Response r = Response::Text("simulated status " + std::to_string(faults.status) + "\n");
    r.status = faults.status;
    Send(msg, r);
    return;
  }
  // Bench marks get an empty 204 and reach no endpoint; only the log keeps them.
  if (settings_.benchMarks && request.path == kBenchMarkPath) {
    Response r = Response::Text("");
    r.status = 204;
    Send(msg, r);
    return;
  }
  Response response = endpoint ? endpoint->Serve(request, faults) : Response::NotFound();
  // Animation frames stay on only for the game page in --bench-fps mode.
  if (settings_.benchMarks) AddBenchMarks(response, settings_.benchFps && id == EndpointId::kGame);
  // Transport faults that WireFaults handles are played out by wire_ with the finished response
  // instead of a normal send.
  if (WireFaults::Handles(faults.transport)) {
    wire_.Answer(msg, response, faults);
  } else {
    Send(msg, response);
  }
}

Request SimServer::ReadRequest(SoupServerMessage* msg) {
  Request r;
  r.method = soup_server_message_get_method(msg);
  GUri* uri = soup_server_message_get_uri(msg);
  r.path = g_uri_get_path(uri);
  r.https = g_strcmp0(g_uri_get_scheme(uri), "https") == 0;
  if (const char* q = g_uri_get_query(uri)) r.rawQuery = q;
  r.query = Decoded(r.rawQuery);

  SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer out) {
        static_cast<Request*>(out)->headers.emplace_back(name, value);
      },
      &r);

  // The body is flattened into one buffer; a missing body leaves r.body empty.
  platform::GBytesPtr body(soup_message_body_flatten(soup_server_message_get_request_body(msg)));
  if (body) {
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(body.get(), &size));
    r.body.assign(data ? data : "", size);
  }
  // Only urlencoded bodies are parsed into form, so any other body stays in body alone.
  if (r.Header("Content-Type").starts_with("application/x-www-form-urlencoded")) r.form = Decoded(r.body);
  return r;
}

void SimServer::Send(SoupServerMessage* msg, const Response& response) {
  soup_server_message_set_status(msg, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [name, value] : response.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  // SOUP_MEMORY_COPY makes libsoup copy the body, so the response may go away once Send returns.
  soup_server_message_set_response(msg, response.contentType.c_str(), SOUP_MEMORY_COPY, response.body.data(),
                                   response.body.size());
}

}  // namespace sim
