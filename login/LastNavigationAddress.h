#pragma once
// The target address of the login page's most recent before-navigate event,
// one text for the whole process, empty at start. The login page's browser
// site writes it for every navigation and the login window's hand-over check
// reads it; nothing else touches it, and both run on the UI thread.
#include <string>

namespace login {

inline std::string& LastNavigationAddress() {
  static std::string address;
  return address;
}

}  // namespace login
