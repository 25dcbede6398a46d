#pragma once
// The login window's own page for a platform it cannot reach: what happened,
// in the launcher's colours, and a 重试 button. Static HTML without scripts
// (its content policy allows none); the button is a link to kRetryAddress,
// which the login view takes itself instead of loading.
#include <glib.h>

#include <string>

namespace login {

inline constexpr const char* kRetryAddress = "mrln-offline:retry";
// A page of the platform's that has not started to arrive after this long
// counts as unreachable.
inline constexpr unsigned kNoAnswerSeconds = 20;

// Why the platform was not reached, in the player's words. `error` null: no
// answer within kNoAnswerSeconds.
std::string OfflineReason(const GError* error);
// The page, saying `reason`, and when the launcher tries again by itself.
std::string OfflinePageHtml(const std::string& reason, unsigned retrySeconds);
// The pause before try number `failures` (1: after the first failure) again:
// 2, 4, 8, 16, then 30 seconds.
unsigned RetryDelaySeconds(unsigned failures);

}  // namespace login
