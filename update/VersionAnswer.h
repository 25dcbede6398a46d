#pragma once
// How the version service's answer is read.
#include <string_view>

namespace update {

// True when the answer says there is no newer build: it has 5 characters or
// fewer, or its leading decimal integer is negative (leading blanks skipped,
// an optional sign, then digits; text without digits counts as 0). Every
// other answer is the download address of the new build, taken unchanged.
bool AnswerMeansNoUpdate(std::string_view answer);

}  // namespace update
