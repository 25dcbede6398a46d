#include "vipchat/WebVipChat.h"

namespace vipchat {

namespace {

// Runs at the start of every document, in every frame, before the page's own
// scripts. window.external becomes an object on which every member is a
// function: "getGsName" and "getNewMsg" hand their arguments to the launcher,
// anything else does nothing and returns nothing, so a page written for
// another host never fails on a missing member. Arguments travel as strings,
// numbers, booleans or null (anything else is not a name and must not make
// the message uncloneable). What the page could tamper with later is taken
// now.
constexpr const char* kBridgeScript = R"JS((function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.vipExternal;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var own = Object.prototype.hasOwnProperty;
  function forward(member) {
    return function () {
      var args = [];
      for (var i = 0; i < arguments.length; ++i) {
        var a = arguments[i], t = typeof a;
        args.push(t === 'string' || t === 'number' || t === 'boolean' ? a : null);
      }
      try { post({member: member, args: args}); } catch (e) {}
    };
  }
  var members = {getGsName: forward('getGsName'), getNewMsg: forward('getNewMsg')};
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

}  // namespace

WebVipChat::WebVipChat(std::unique_ptr<ClientCall> bridge) : bridge_(std::move(bridge)) {}

WebVipChat::~WebVipChat() {
  // The content manager may outlive the view for a moment; no message may
  // reach a bridge that is gone.
  if (content_) g_signal_handlers_disconnect_by_data(content_.get(), this);
}

void WebVipChat::OnDocumentComplete(const std::string&) {
  SetBrowserRect(placementRect);
}

void WebVipChat::OnBeforeNavigate(const std::string& url, bool&) {
  // The chat page may go wherever it likes; only remember where.
  currentUrl = url;
}

void WebVipChat::ConfigureUserContent(WebKitUserContentManager* manager) {
  content_ = platform::Ref(manager);
  webkit_user_content_manager_register_script_message_handler(manager, kBridgeChannel);
  const std::string signal = std::string("script-message-received::") + kBridgeChannel;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(&WebVipChat::OnScriptMessage), this);
  WebKitUserScript* script =
      webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

void WebVipChat::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* site = static_cast<WebVipChat*>(self);
  if (site->bridge_) site->bridge_->OnScriptMessage(webkit_javascript_result_get_js_value(result));
}

}  // namespace vipchat
