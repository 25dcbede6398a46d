#include "gamewnd/LoginHandOver.h"

#include "login/CRidiziLogin.h"

namespace gamewnd {

std::string RunLoginWindow(platform::Window* owner) {
  login::CRidiziLogin dlg(owner);
  dlg.DoModal();
  return dlg.GetGameCodeAddress();
}

}  // namespace gamewnd
