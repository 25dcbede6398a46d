#include "core/VersionOrder.h"

#include <algorithm>

namespace app {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Numbers of any length compare by their digits once leading zeros are gone:
// nothing a version service sends can overflow the comparison.
int CompareNumbers(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

std::vector<std::string> VersionParts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  while (i < text.size() && IsDigit(text[i])) {
    while (i < text.size() && text[i] == '0') ++i;
    std::string digits;
    while (i < text.size() && IsDigit(text[i])) digits += text[i++];
    parts.push_back(std::move(digits));
    // The part ends at its first non-digit; only a "." leads to another.
    while (i < text.size() && text[i] != '.') ++i;
    if (i < text.size()) ++i;
  }
  return parts;
}

int CompareVersions(std::string_view a, std::string_view b) {
  const auto left = VersionParts(a);
  const auto right = VersionParts(b);
  const std::size_t n = std::max(left.size(), right.size());
  static const std::string zero;
  for (std::size_t i = 0; i < n; ++i) {
    const int order = CompareNumbers(i < left.size() ? left[i] : zero, i < right.size() ? right[i] : zero);
    if (order != 0) return order;
  }
  return 0;
}

bool IsUnversioned(std::string_view versionText) {
  const auto parts = VersionParts(versionText);
  return std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); });
}

}  // namespace app
