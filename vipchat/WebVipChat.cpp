#include "vipchat/WebVipChat.h"

#include "browser/SitePolicy.h"
#include "core/GLibPtr.h"
#include "vipchat/BridgeRules.h"

namespace vipchat {

namespace {

// The page's side, in the page's own script world, at the start of every
// document of every frame, before the page's own scripts. window.external
// becomes an object on which every member is a function: "getGsName" and
// "getNewMsg" pass their arguments on, anything else does nothing and returns
// nothing, so a page written for another host never fails on a missing
// member. Arguments travel as strings, numbers, booleans or null (anything
// else is not a name). A call is an event on the frame's own document; only
// the top document of the chat window listens (the launcher's side below), so
// a frame calls in vain. What the page could tamper with later is taken now.
constexpr const char* kExternalScript = R"JS((function () {
  'use strict';
  var doc = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var Call = CustomEvent;
  var stringify = JSON.stringify;
  function forward(member) {
    return function () {
      var args = [];
      for (var i = 0; i < arguments.length; ++i) {
        var a = arguments[i], t = typeof a;
        args[i] = t === 'string' || t === 'number' || t === 'boolean' ? a : null;
      }
      try {
        dispatch.call(doc, new Call('mrln-external-call', {detail: stringify({member: member, args: args})}));
      } catch (e) {}
    };
  }
  var members = {getGsName: forward('getGsName'), getNewMsg: forward('getNewMsg')};
  var own = Object.prototype.hasOwnProperty;
  var nothing = function () {};
  var external = new Proxy({}, {
    get: function (target, key) {
      // Symbols are the language's own hooks (conversion, iteration), not
      // member names a page could call.
      if (typeof key !== 'string') return undefined;
      return own.call(members, key) ? members[key] : nothing;
    }
  });
  try {
    Object.defineProperty(window, 'external', {value: external, writable: false, enumerable: true,
                                               configurable: false});
  } catch (e) {
    window.external = external;
  }
})();)JS";

// The launcher's side, in a script world of its own that no page can reach,
// in the top document only. It takes a call only while the document is of
// the chat address's origin (its own location, which the page cannot fake
// here), keeps only the last argument and at most kMaxArgumentLength code
// units of it (the launcher keeps 32 characters of a name; a page's 20
// million need not cross), and at most kMaxCalls calls a second, so a page in
// a loop cannot flood the launcher. The launcher checks it all again.
constexpr const char* kListenerScript = R"JS((function () {
  'use strict';
  var channel = window.webkit.messageHandlers.vipExternal;
  var origin = ORIGIN;
  var recent = [];
  document.addEventListener('mrln-external-call', function (event) {
    if (window.top !== window || location.origin !== origin) return;
    var detail = event.detail;
    if (typeof detail !== 'string') return;
    var call;
    try { call = JSON.parse(detail); } catch (e) { return; }
    if (!call || typeof call.member !== 'string' || !Array.isArray(call.args)) return;
    var now = performance.now();
    while (recent.length && now - recent[0] >= 1000) recent.shift();
    if (recent.length >= MAX_CALLS) return;
    recent.push(now);
    var args = [];
    if (call.args.length) {
      var last = call.args[call.args.length - 1];
      args.push(typeof last === 'string' ? last.slice(0, MAX_LENGTH) : last);
    }
    channel.postMessage({member: call.member.slice(0, 64), args: args});
  }, true);
})();)JS";

// `text` as a script's string literal.
std::string ScriptString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      g_snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void Replace(std::string& text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

WebVipChat::WebVipChat(browser::BrowserSession& session, std::unique_ptr<ClientCall> bridge,
                       std::string chatAddress)
    : CWebBrowserBase(session), bridge_(std::move(bridge)), chatOrigin_(browser::OriginOf(chatAddress)) {}

// The channel goes first (the content manager may outlive the view for a
// moment); no message may reach a bridge that is gone.
WebVipChat::~WebVipChat() = default;

void WebVipChat::OnDocumentComplete(const std::string&) {
  SetBrowserRect(placementRect);
}

void WebVipChat::ConfigureUserContent(WebKitUserContentManager* manager) {
  // The page's own world: window.external, which posts nothing itself.
  WebKitUserScript* external =
      webkit_user_script_new(kExternalScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, external);
  webkit_user_script_unref(external);
  // Without a chat address there is no origin to answer: no listener at all.
  if (chatOrigin_.empty()) return;
  channel_ = std::make_unique<browser::ScriptChannel>(manager, kBridgeChannel, kBridgeWorld,
                                                      [this](JSCValue* value) { OnScriptMessage(value); });
  std::string listener = kListenerScript;
  Replace(listener, "MAX_CALLS", std::to_string(kMaxCallsPerSecond));
  Replace(listener, "MAX_LENGTH", std::to_string(kMaxArgumentLength));
  Replace(listener, "ORIGIN", ScriptString(chatOrigin_));
  channel_->AddScript(listener, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
}

void WebVipChat::OnScriptMessage(JSCValue* value) {
  if (!bridge_) return;
  // The listener checked the document's origin; the view's own address is
  // checked here again, so a page that has just replaced the chat page never
  // reaches the bridge.
  WebKitWebView* view = GetWebBrowser();
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  if (!uri || browser::OriginOf(uri) != chatOrigin_) return;
  bridge_->OnScriptMessage(value);
}

}  // namespace vipchat
