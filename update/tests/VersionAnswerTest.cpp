#include <gtest/gtest.h>

#include "update/VersionAnswer.h"

TEST(VersionAnswer, ShortOrNegativeMeansNoUpdate) {
  struct Row {
    const char* answer;
    bool noUpdate;
  };
  const Row rows[] = {
      {"", true},
      {"0", true},
      {"-1", true},
      {"12345", true},                  // five characters
      {"123456", false},                // six: an address as far as the rule goes
      {"-123456", true},                // seven, a negative number
      {"-12abcd", true},                // seven, negative number then text
      {"  \t-9 and more text", true},   // blanks before the sign are skipped
      {"-0000000", false},              // minus zero is not negative
      {"- 123456", false},              // no digit right after the sign
      {"+123456", false},               // positive
      {"-99999999999999999999", true},  // far beyond any integer type
      {"http://127.0.0.1/download/x", false},
      {"http://h/x\r\n", false},
      {"版本号四五", true},  // five characters in fifteen bytes
      {"版本号四五六", false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(update::AnswerMeansNoUpdate(r.answer), r.noUpdate) << '"' << r.answer << '"';
}

TEST(VersionAnswer, TrimmingExcerptAndScheme) {
  // Trailing blanks and line ends go; inner and leading ones stay.
  const std::pair<const char*, const char*> trims[] = {
      {"http://h/x\r\n", "http://h/x"},
      {"http://h/x \t\n\r\n", "http://h/x"},
      {" a b ", " a b"},
      {"\r\n", ""},
      {"x\r\ny", "x\r\ny"},
  };
  for (const auto& [in, out] : trims) EXPECT_EQ(update::TrimAnswer(in), out) << '"' << in << '"';

  // The log gets at most 1024 bytes and never half a character.
  EXPECT_EQ(update::LogExcerpt(std::string(1024, 'a')).size(), 1024u);
  EXPECT_EQ(update::LogExcerpt(std::string(5000, 'a')).size(), 1024u);
  EXPECT_EQ(update::LogExcerpt(std::string(1023, 'a') + "版").size(), 1023u);

  struct Row {
    const char* service;
    const char* download;
    bool allowed;
  };
  const Row schemes[] = {
      {"http://h/v", "http://h/x", true},   {"http://h/v", "https://h/x", true},
      {"https://h/v", "https://h/x", true}, {"HTTPS://h/v", "HtTpS://h/x", true},
      {"https://h/v", "http://h/x", false}, {"https://h/v", "ftp://h/x", false},
      {"https://h/v", "h/x", false},
  };
  for (const auto& r : schemes)
    EXPECT_EQ(update::DownloadSchemeAllowed(r.service, r.download), r.allowed)
        << r.service << " " << r.download;
}
