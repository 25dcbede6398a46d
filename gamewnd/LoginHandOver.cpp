#include "gamewnd/LoginHandOver.h"

// Set by the build when the login window is part of the tree.
#ifdef MRLN_HAVE_LOGIN_WINDOW
#include "login/CRidiziLogin.h"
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
