/*
 * Shows the login dialog modally, then returns the game code address it kept.
 */
#include "gamewnd/LoginHandOver.h"

#include "login/CRidiziLogin.h"

namespace gamewnd {

std::string RunLoginWindow(browser::BrowserSession& session, platform::Window* owner) {
  login::CRidiziLogin dlg(session, owner);
  dlg.DoModal();
  return dlg.GetGameCodeAddress();
}

}  // namespace gamewnd
