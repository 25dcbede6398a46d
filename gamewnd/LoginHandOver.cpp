#include "gamewnd/LoginHandOver.h"

#if __has_include("login/CRidiziLogin.h")
#include "login/CRidiziLogin.h"
#define MRLN_HAVE_LOGIN_WINDOW 1
#endif

namespace gamewnd {

std::string RunLoginWindow(platform::Window* owner) {
#ifdef MRLN_HAVE_LOGIN_WINDOW
  login::CRidiziLogin dlg(owner);
  dlg.DoModal();
  return dlg.GetGameCodeAddress();
#else
  (void)owner;
  return {};
#endif
}

}  // namespace gamewnd
