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
      {"http://h/x\r\n", false},  // used unchanged, line end and all
      {"版本号四五", true},       // five characters in fifteen bytes
      {"版本号四五六", false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(update::AnswerMeansNoUpdate(r.answer), r.noUpdate) << '"' << r.answer << '"';
}
