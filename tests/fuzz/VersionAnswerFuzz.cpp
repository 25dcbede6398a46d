// The version service's answer: trimming only takes blanks and line ends off
// the end, the log excerpt is a prefix that never cuts a UTF-8 character, a
// short answer never asks for an update, and an https service never hands
// over to a plain-http download.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzCheck.h"
#include "update/VersionAnswer.h"

namespace {

bool IsTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool IsHttps(std::string_view address) {
  std::string scheme(address.substr(0, 8));
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return scheme == "https://";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto in = fuzz::SplitInput(data, size, 2);
  const std::string& answer = in[0];

  const std::string_view trimmed = update::TrimAnswer(answer);
  FUZZ_CHECK(StartsWith(answer, trimmed));
  FUZZ_CHECK(trimmed.empty() || !IsTrimmed(trimmed.back()));
  for (size_t i = trimmed.size(); i < answer.size(); ++i) FUZZ_CHECK(IsTrimmed(answer[i]));

  const size_t limit = answer.empty() ? 0 : static_cast<unsigned char>(answer[0]) % 64;
  const std::string_view excerpt = update::LogExcerpt(answer, limit);
  FUZZ_CHECK(excerpt.size() <= limit && StartsWith(answer, excerpt));
  if (excerpt.size() < answer.size())
    FUZZ_CHECK(excerpt.empty() || (static_cast<unsigned char>(answer[excerpt.size()]) & 0xC0) != 0x80);

  if (trimmed.size() <= 5) FUZZ_CHECK(update::AnswerMeansNoUpdate(trimmed));

  const std::string& download = in[1];
  FUZZ_CHECK(update::DownloadSchemeAllowed(answer, download) == (!IsHttps(answer) || IsHttps(download)));
  return 0;
}
