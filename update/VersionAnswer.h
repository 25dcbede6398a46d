#pragma once
// How the version service's answer is read.
#include <string>
#include <string_view>

namespace update {

// The most of an answer that is read; a longer one is a failed check.
inline constexpr size_t kMaxAnswerBytes = 4096;
// The most of an answer that goes into the log.
inline constexpr size_t kLoggedAnswerBytes = 1024;

// True when the answer says there is no newer build: it has 5 characters or
// fewer, or its leading decimal integer is negative (leading blanks skipped,
// an optional sign, then digits; text without digits counts as 0). Every
// other answer is the download address of the new build.
bool AnswerMeansNoUpdate(std::string_view answer);

// The answer without its trailing blanks, tabs and line ends: a service that
// ends its answer with a line break still names the same address.
std::string_view TrimAnswer(std::string_view answer);

// At most the first `maxBytes` of `text`, never cutting a UTF-8 character.
std::string_view LogExcerpt(std::string_view text, size_t maxBytes = kLoggedAnswerBytes);

// True unless the version service was asked over https and the download
// address is not https: what the service's certificate vouched for must not
// be fetched over plain http.
bool DownloadSchemeAllowed(std::string_view versionAddress, std::string_view downloadAddress);

}  // namespace update
