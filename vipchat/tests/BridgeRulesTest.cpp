#include "vipchat/BridgeRules.h"

#include <gtest/gtest.h>

namespace {

using vipchat::SanitizeAgentName;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(BridgeRulesTest, NamesKeepThirtyTwoPrintableCharacters) {
  struct Case {
    std::string raw;
    std::string shown;
  } cases[] = {
      {"小月", "小月"},
      {"", ""},
      {Repeat("a", 40), Repeat("a", 32)},
      {Repeat("月", 40), Repeat("月", 32)},  // characters, not bytes
      {Repeat("😀", 33), Repeat("😀", 32)},    // never half a character
      {"\u202e小月\u200b\ufeff", "小月"},    // bidi override, zero width, byte-order mark
      {"a\nb\r\tc\x1b[31m\x7f", "abc[31m"},  // controls, an escape sequence's introducer
      {std::string("a\0b", 3), "ab"},
      {"a\u2028b\u2029c\u0085d", "abcd"},  // line and paragraph separators, next line
      {"a\xff\xfe"
       "b\xe6\x9c",
       "ab"},                                    // not UTF-8
      {Repeat("\u200b", 100) + "名字", "名字"},  // removed first, then cut
      {"\xed\xa0\x80x", "x"},                    // an encoded surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(SanitizeAgentName(c.raw), c.shown);
  }
}

}  // namespace
