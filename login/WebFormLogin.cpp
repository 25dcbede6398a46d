#include "login/WebFormLogin.h"

#include <memory>

#include "browser/BrowserSession.h"
#include "core/DebugOutput.h"
#include "core/LauncherProtocol.h"
#include "core/Log.h"
#include "core/WebAddress.h"
#include "login/OfflinePage.h"

namespace login {

namespace {

constexpr const char* kFormWorld = "mrln-login-form";
constexpr const char* kFormChannel = "mrlnLoginForm";

// Both scripts pick the account field the same way: the field marked as the
// user name, else the last text-like field before the password in its form.
#define MRLN_FIND_ACCOUNT_JS                                                          \
  "function mrlnAccountField(form, password) {\n"                                     \
  "  var fields = form ? form.querySelectorAll('input') : [], last = null;\n"         \
  "  for (var i = 0; i < fields.length; ++i) {\n"                                     \
  "    var f = fields[i], type = (f.getAttribute('type') || 'text').toLowerCase();\n" \
  "    if (f === password) break;\n"                                                  \
  "    if (f.autocomplete === 'username') return f;\n"                                \
  "    if (type === 'text' || type === 'email' || type === 'tel') last = f;\n"        \
  "  }\n"                                                                             \
  "  return last;\n"                                                                  \
  "}\n"

// At the end of every top document: a capture-phase listener that reports a
// sent form with a filled password field. Only real submissions fire the
// event (the player's click or Enter, requestSubmit), never form.submit().
constexpr const char* kCaptureScript = MRLN_FIND_ACCOUNT_JS R"JS(
(function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.mrlnLoginForm;
  if (!channel) return;
  document.addEventListener('submit', function (event) {
    var form = event.target;
    if (!form || !form.querySelector) return;
    var password = form.querySelector('input[type=password]');
    if (!password || !password.value) return;
    var account = mrlnAccountField(form, password);
    channel.postMessage({account: account ? String(account.value) : '', password: String(password.value)});
  }, true);
})();
)JS";

// Called with the arguments account, secret (the password) and submit
// ("yes" to send the form).
constexpr const char* kFillFunction = MRLN_FIND_ACCOUNT_JS R"JS(
var password = document.querySelector('form input[type=password]');
if (!password) return false;
var form = password.form;
function put(field, value) {
  field.value = value;
  field.dispatchEvent(new Event('input', {bubbles: true}));
  field.dispatchEvent(new Event('change', {bubbles: true}));
}
var accountField = mrlnAccountField(form, password);
if (accountField && account) put(accountField, account);
put(password, secret);
if (submit === 'yes') {
  if (form.requestSubmit) form.requestSubmit(); else form.submit();
}
return true;
)JS";

#undef MRLN_FIND_ACCOUNT_JS

std::string StringMember(JSCValue* object, const char* name) {
  platform::GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  platform::GCharPtr text(jsc_value_to_string(value.get()));
  return text ? text.get() : "";
}

}  // namespace

bool IsHandOverAddress(const std::string& address) {
  // The platform spells it in lower case; other spellings are ordinary pages.
  return address.find("play_gamecode") != std::string::npos;
}

WebFormLogin::WebFormLogin(browser::BrowserSession& session, platform::Window* host,
                           VersionCheck versionCheck)
    : CWebBrowserBase(session), hostWindow(host), versionCheck_(std::move(versionCheck)) {}

// The form channel goes first (the content manager may outlive the view for a
// moment), then the view.
WebFormLogin::~WebFormLogin() {
  StopTimer(noAnswerTimer_);
  StopTimer(retryTimer_);
  if (monitorHandler_) g_signal_handler_disconnect(monitor_, monitorHandler_);
  if (WebKitWebView* view = watching_ ? GetWebBrowser() : nullptr)
    g_signal_handlers_disconnect_by_data(view, this);
}

bool WebFormLogin::OpenPage(const std::string& url) {
  WatchLoads();
  if (!NavigateTo(url)) return false;
  ArmNoAnswerTimer();
  return true;
}

void WebFormLogin::WatchLoads() {
  WebKitWebView* view = GetWebBrowser();
  if (watching_ || !view) return;
  watching_ = true;
  // After the site's and the guards' handlers: a failure that reaches this
  // one is a page of the platform's, and returning TRUE keeps WebKit's page out.
  g_signal_connect(view, "load-changed", G_CALLBACK(&WebFormLogin::OnLoadChanged), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(&WebFormLogin::OnLoadFailed), this);
  monitor_ = g_network_monitor_get_default();
  monitorHandler_ =
      g_signal_connect(monitor_, "network-changed", G_CALLBACK(&WebFormLogin::OnNetworkChanged), this);
}

void WebFormLogin::StopTimer(guint& timer) {
  if (timer) g_source_remove(timer);
  timer = 0;
}

void WebFormLogin::ArmNoAnswerTimer() {
  StopTimer(noAnswerTimer_);
  noAnswerTimer_ = g_timeout_add_seconds(
      kNoAnswerSeconds,
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<WebFormLogin*>(data);
        self->noAnswerTimer_ = 0;
        WebKitWebView* view = self->GetWebBrowser();
        const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
        const std::string url = self->retryUrl_.empty() ? (uri ? uri : "") : self->retryUrl_;
        if (!url.empty()) self->ShowOfflinePage(url, nullptr);
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebFormLogin::ShowOfflinePage(const std::string& url, const GError* error) {
  WebKitWebView* view = GetWebBrowser();
  if (!view) return;
  StopTimer(noAnswerTimer_);
  StopTimer(retryTimer_);
  retryUrl_ = url;
  const unsigned delay = RetryDelaySeconds(++failures_);
  const std::string reason = OfflineReason(error);
  platform::OutputDebugString("Platform not reached (" + (error ? std::string(error->message) : "no answer") +
                              "): " + url + "; trying again in " + std::to_string(delay) + " s");
  // The failed address stays the view's, so the page of the platform's
  // replaces this one when it loads.
  offlineLoad_ = true;
  webkit_web_view_load_alternate_html(view, OfflinePageHtml(reason, delay).c_str(), url.c_str(), nullptr);
  retryTimer_ = g_timeout_add_seconds(
      delay,
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<WebFormLogin*>(data);
        self->retryTimer_ = 0;
        self->RetryNow();
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebFormLogin::RetryNow() {
  if (retryUrl_.empty()) return;
  StopTimer(retryTimer_);
  platform::OutputDebugString("Trying the platform again: " + retryUrl_);
  offlineLoad_ = false;
  if (NavigateTo(retryUrl_)) ArmNoAnswerTimer();
}

void WebFormLogin::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<WebFormLogin*>(data);
  if (event != WEBKIT_LOAD_COMMITTED || self->offlineLoad_) return;
  // A page of the platform's is arriving.
  self->StopTimer(self->noAnswerTimer_);
  self->StopTimer(self->retryTimer_);
  self->retryUrl_.clear();
  self->failures_ = 0;
}

gboolean WebFormLogin::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error,
                                    gpointer data) {
  auto* self = static_cast<WebFormLogin*>(data);
  // Stopped loads, refused navigations (the hand-over, downloads) and a
  // failure of the offline page itself are no news of the platform.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) || error->domain == WEBKIT_POLICY_ERROR ||
      self->offlineLoad_ || !uri)
    return FALSE;
  const std::string url = uri;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return FALSE;
  self->ShowOfflinePage(url, error);
  return TRUE;
}

void WebFormLogin::OnNetworkChanged(GNetworkMonitor*, gboolean available, gpointer data) {
  auto* self = static_cast<WebFormLogin*>(data);
  if (available && self->retryTimer_) self->RetryNow();
}

void WebFormLogin::ConfigureUserContent(WebKitUserContentManager* manager) {
  formChannel_ = std::make_unique<browser::ScriptChannel>(manager, kFormChannel, kFormWorld,
                                                          [this](JSCValue* value) { OnFormMessage(value); });
  formChannel_->AddScript(kCaptureScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END);
}

void WebFormLogin::OnFormMessage(JSCValue* value) {
  if (!onFormSubmitted || !jsc_value_is_object(value)) return;
  WebKitWebView* view = GetWebBrowser();
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  onFormSubmitted(page ? page : "", StringMember(value, "account"), StringMember(value, "password"));
}

void WebFormLogin::FillLoginForm(const std::string& account, const std::string& password, bool submit,
                                 std::function<void(bool filled)> done) {
  WebKitWebView* view = GetWebBrowser();
  if (!view) {
    if (done) done(false);
    return;
  }
  // The values travel as arguments, never pasted into script text.
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "account", "s", account.c_str());
  g_variant_dict_insert(&arguments, "secret", "s", password.c_str());
  // WebKit takes no boolean arguments: "yes" or "".
  g_variant_dict_insert(&arguments, "submit", "s", submit ? "yes" : "");
  auto pending = std::make_unique<std::function<void(bool)>>(std::move(done));
  webkit_web_view_call_async_javascript_function(
      view, kFillFunction, -1, g_variant_dict_end(&arguments), kFormWorld, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(bool)>> callback(static_cast<std::function<void(bool)>*>(data));
        platform::GObjectPtr<JSCValue> value(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
        const bool filled = value && jsc_value_is_boolean(value.get()) && jsc_value_to_boolean(value.get());
        if (*callback) (*callback)(filled);
      },
      pending.release());  // taken back by the callback
}

GtkWidget* WebFormLogin::GetHostWindow() {
  return hostWindow && hostWindow->GetClientLayout() ? GTK_WIDGET(hostWindow->GetClientLayout()) : nullptr;
}

void WebFormLogin::OnDocumentComplete(const std::string& url) {
  if (offlineLoad_) {
    // The offline page: shown, but no version check and no login to fill.
    offlineLoad_ = false;
    SetBrowserRect(placementRect);
    return;
  }
  if (!updateCheckDone) {
    // Once, on the first page loaded: the check itself runs on a worker and
    // reports back through the login window's queue.
    if (versionCheck_) versionCheck_();
    updateCheckDone = true;
  }
  SetBrowserRect(placementRect);
  if (onPageLoaded) onPageLoaded(url);
}

void WebFormLogin::OnBeforeNavigate(const std::string& url, bool& cancel) {
  if (url == kRetryAddress) {
    // The offline page's button; never loaded, and from any other page nothing.
    cancel = true;
    if (ShowsOfflinePage()) RetryNow();
    return;
  }
  // The game page must not open in the login window: the main window opens it.
  if (IsHandOverAddress(url)) {
    cancel = true;
    // Only the platform's pages pick the game: a frame of another site (an
    // advert) would otherwise make its own host the game page, and keep it
    // allowed for the session.
    if (!NavigationIsOwn() && !Session().SiteHosts().Allows(app::HostOf(NavigationReferrer()))) {
      app::WriteLog("Hand-over refused: asked for by a page of another site (" +
                    (NavigationReferrer().empty() ? std::string("no referrer") : NavigationReferrer()) +
                    "): " + url);
      return;
    }
  }
  if (!hostWindow) return;
  lastNavigationAddress_ = url;
  hostWindow->SendMessage(platform::WM_COMMAND, platform::MakeWParam(protocol::ID_HAND_OVER_CHECK, 0), 0);
}

}  // namespace login
