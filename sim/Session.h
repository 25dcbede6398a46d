#pragma once
// The platform's login session: a cookie that names the account and carries a
// keyed digest, so any page (and a restarted simulator) can check it without
// server-side state.
#include <optional>
#include <string>

#include "sim/Http.h"

namespace sim {

inline constexpr const char* kSessionCookie = "vex_session";

std::string MakeSessionToken(const std::string& account);
// The account a token names, when the token is genuine.
std::optional<std::string> SessionAccount(const std::string& token);
std::optional<std::string> SessionAccount(const Request& request);

// Keyed MD5 of `text`, 32 lowercase hex characters.
std::string SimDigest(const std::string& text);

}  // namespace sim
