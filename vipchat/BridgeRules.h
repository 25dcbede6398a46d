#pragma once
// What the chat page may hand the launcher through window.external: an agent's
// name of at most kMaxNameCharacters printable characters, and no more than
// kMaxCallsPerSecond calls a second (the rest are dropped). Portable rules
// only; ClientCall applies them.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace vipchat {

inline constexpr std::size_t kMaxNameCharacters = 32;
inline constexpr std::size_t kMaxCallsPerSecond = 20;
inline constexpr std::chrono::seconds kCallWindow{1};

// The name as the launcher shows it: bytes that are not UTF-8 dropped, control and
// format characters (and line or paragraph separators) removed, then cut to
// kMaxNameCharacters characters (code points, never half a character).
std::string SanitizeAgentName(std::string_view raw);

}  // namespace vipchat
