#pragma once
// How two builds' version texts are ordered. A version is dot-separated
// numbers ("1.2.0.10") compared part by part, each as a number of any length:
// 1.2.0.0 is newer than 1.1.10.0, and 1.0.0.0 newer than 0.99.99. Missing
// trailing parts count as 0, so "2.5" equals "2.5.0.0".
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The numeric parts of a version text, each as its digits without leading
// zeros ("" stands for 0). Leading blanks are skipped; a part is read up to
// its first non-digit, and reading stops at the first part that starts with
// none ("4.x.1" gives {4}). A text with no leading digit ("None VerSion
// Supprot", "", "-1") gives no parts at all.
std::vector<std::string> VersionParts(std::string_view versionText);

// Negative, zero or positive as `a` is older than, the same as or newer than
// `b`. A text without parts orders like "0".
int CompareVersions(std::string_view a, std::string_view b);

// True when the text names no version above 0: no parts, or all of them 0.
bool IsUnversioned(std::string_view versionText);

}  // namespace app
