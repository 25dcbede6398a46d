#include "login/WebFormLogin.h"

#include "core/LauncherProtocol.h"

namespace login {

bool IsHandOverAddress(const std::string& address) {
  // The platform spells it in lower case; other spellings are ordinary pages.
  return address.find("play_gamecode") != std::string::npos;
}

WebFormLogin::WebFormLogin(platform::Window* host, VersionCheck versionCheck)
    : hostWindow(host), versionCheck_(std::move(versionCheck)) {}

GtkWidget* WebFormLogin::GetHostWindow() {
  return hostWindow && hostWindow->GetClientLayout() ? GTK_WIDGET(hostWindow->GetClientLayout()) : nullptr;
}

void WebFormLogin::OnDocumentComplete(const std::string&) {
  if (!updateCheckDone) {
    // Runs while the page is still hidden; a newer build ends the process here.
    if (versionCheck_) versionCheck_();
    updateCheckDone = true;
  }
  SetBrowserRect(placementRect);
}

void WebFormLogin::OnBeforeNavigate(const std::string& url, bool& cancel) {
  // The game page must not open in the login window: the main window opens it.
  if (IsHandOverAddress(url)) cancel = true;
  if (!hostWindow) return;
  lastNavigationAddress_ = url;
  hostWindow->SendMessage(platform::WM_COMMAND, platform::MakeWParam(protocol::ID_HAND_OVER_CHECK, 0), 0);
}

}  // namespace login
