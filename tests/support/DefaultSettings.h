#pragma once
// The default settings file exactly as the launcher unpacks it (137 bytes).
#include <string>

namespace testing_support {

inline const std::string kDefaultSettings =
    "[Info]\r\ncode=\r\npwd=\r\nrem=1\r\n[Setting]\r\nsoundoff=0\r\nautostart=0\r\nautologin=0\r\n"
    "screenshots=Ctrl+Shift+A\r\nscreentoggle=F10\r\nfullscreen=F11\r\n";

}  // namespace testing_support
