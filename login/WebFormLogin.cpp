#include "login/WebFormLogin.h"

#include <memory>

#include "browser/BrowserSession.h"
#include "core/LauncherProtocol.h"
#include "core/Log.h"
#include "core/WebAddress.h"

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
WebFormLogin::~WebFormLogin() = default;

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
  // The game page must not open in the login window: the main window opens it.
  if (IsHandOverAddress(url)) {
    cancel = true;
    // Only the platform's pages pick the game: a frame of another site (an
    // advert) would otherwise make its own host the game page, and keep it
    // allowed for the session.
    if (!NavigationIsOwn() && !Session().SiteHosts().Allows(app::HostOf(NavigationReferrer()))) {
      app::WriteLog("Hand-over refused: asked for by a page of another site (" +
                    (NavigationReferrer().empty() ? std::string("none named") : NavigationReferrer()) +
                    "): " + url);
      return;
    }
  }
  if (!hostWindow) return;
  lastNavigationAddress_ = url;
  hostWindow->SendMessage(platform::WM_COMMAND, platform::MakeWParam(protocol::ID_HAND_OVER_CHECK, 0), 0);
}

}  // namespace login
