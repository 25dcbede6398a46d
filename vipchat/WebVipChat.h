#pragma once
// The browser site of the VIP chat window. It never cancels a navigation of
// its own (the guards every view has still apply), remembers the last address
// it saw, shows the page at placementRect once a document has loaded, hides
// the page's scroll bars and gives the page the launcher's window.external
// object (ClientCall). No other view of the launcher has that object.
//
// Only the chat window's top document reaches the bridge, and only while it
// is a page of the chat address's origin: frames, and pages the chat window
// went on to, call in vain.
#include <memory>
#include <string>

#include "browser/CWebBrowserBase.h"
#include "browser/ScriptChannel.h"
#include "vipchat/ClientCall.h"

namespace vipchat {

class WebVipChat : public browser::CWebBrowserBase {
 public:
  // The script message channel of the launcher's side, and the script world
  // it lives in (no page can reach it).
  static constexpr const char* kBridgeChannel = "vipExternal";
  static constexpr const char* kBridgeWorld = "mrln-vip-bridge";
  // The most of a call's argument (UTF-16 code units) that leaves the page.
  static constexpr int kMaxArgumentLength = 4096;

  // `chatAddress` is the chat page's address; its origin is the only one
  // whose pages reach the bridge. Without an address none does.
  WebVipChat(browser::BrowserSession& session, std::unique_ptr<ClientCall> bridge, std::string chatAddress);
  ~WebVipChat() override;

  GtkWidget* GetHostWindow() override { return hostWindow; }
  void OnDocumentComplete(const std::string& url) override;

  GtkWidget* hostWindow = nullptr;  // the chat window's client layout

  // The page's window.external object; null when there is none.
  const ClientCall* Bridge() const { return bridge_.get(); }

 protected:
  bool ShowScrollBars() const override { return false; }
  void ConfigureUserContent(WebKitUserContentManager* manager) override;

 private:
  void OnScriptMessage(JSCValue* value);

  std::unique_ptr<ClientCall> bridge_;
  std::string chatOrigin_;
  // After the bridge: goes first, so no message reaches a bridge that is gone.
  std::unique_ptr<browser::ScriptChannel> channel_;
};

}  // namespace vipchat
