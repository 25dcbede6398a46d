/*
 * Makes and checks session tokens of the form hex(account).digest, where the digest is SimDigest
 * of the hex part. SessionAccount recomputes the digest and only then decodes the account, so a
 * token changed anywhere fails. For example, account "ab" gives "6162." followed by 32 hex
 * characters.
 */
#include "sim/Session.h"

#include "core/Digest.h"

namespace sim {
namespace {

constexpr const char* kSessionSecret = "vex-sim-session-7d21";

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

// Accepts only lowercase hex of even length, the form Hex writes; anything else yields nullopt.
std::optional<std::string> Unhex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

}  // namespace

std::string SimDigest(const std::string& text) {
  std::string out;
  app::GetTextMd5(text + kSessionSecret, out);
  return out;
}

std::string MakeSessionToken(const std::string& account) {
  std::string hex = Hex(account);
  return hex + "." + SimDigest(hex);
}

std::optional<std::string> SessionAccount(const std::string& token) {
  auto dot = token.find('.');
  // A token with no dot, or one that starts with a dot, is refused, so the token of an empty
  // account never validates.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string hex = token.substr(0, dot);
  if (token.substr(dot + 1) != SimDigest(hex)) return std::nullopt;
  return Unhex(hex);
}

std::optional<std::string> SessionAccount(const Request& request) {
  return SessionAccount(request.Cookie(kSessionCookie));
}

}  // namespace sim
