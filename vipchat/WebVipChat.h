#pragma once
// The browser site of the VIP chat window. It never cancels a navigation,
// remembers the last address it saw, shows the page at placementRect once a
// document has loaded, hides the page's scroll bars and gives the page the
// launcher's window.external object (ClientCall). No other view of the
// launcher has that object.
#include <memory>

#include "browser/CWebBrowserBase.h"
#include "core/GLibPtr.h"
#include "vipchat/ClientCall.h"

namespace vipchat {

class WebVipChat : public browser::CWebBrowserBase {
 public:
  // The name of the script message channel the bridge script posts to.
  static constexpr const char* kBridgeChannel = "vipExternal";

  explicit WebVipChat(std::unique_ptr<ClientCall> bridge);
  ~WebVipChat() override;

  GtkWidget* GetHostWindow() override { return hostWindow; }
  void OnDocumentComplete(const std::string& url) override;
  void OnBeforeNavigate(const std::string& url, bool& cancel) override;

  GtkWidget* hostWindow = nullptr;  // the chat window's client layout

  // The page's window.external object; null when there is none.
  const ClientCall* Bridge() const { return bridge_.get(); }

 protected:
  bool ShowScrollBars() const override { return false; }
  void ConfigureUserContent(WebKitUserContentManager* manager) override;

 private:
  static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

  std::unique_ptr<ClientCall> bridge_;
  platform::GObjectPtr<WebKitUserContentManager> content_;
};

}  // namespace vipchat
