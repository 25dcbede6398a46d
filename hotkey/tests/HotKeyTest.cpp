#include <gtest/gtest.h>

#include "hotkey/CHotKeyTable.h"

using hotkey::CHotKeyTable;
using hotkey::ParseHotKey;

TEST(HotKeyTable, HoldsTheFixedNamesWithWindowsCodes) {
  const CHotKeyTable t;
  EXPECT_EQ(t.size(), 88u);
  struct {
    const char* name;
    std::uint32_t code;
  } rows[] = {
      {"Alt", 18},
      {"Ctrl", 17},
      {"Shift", 16},
      {"Space", 32},
      {"PageUp", 33},
      {"Delete", 46},
      {"F1", 112},
      {"F10", 121},
      {"F12", 123},
      {"0", 48},
      {"9", 57},
      {"A", 65},
      {"Z", 90},
      {"Num0", 96},
      {"Num9", 105},
      {"Num*", 106},
      {"Num-", 109},
      {"Num/", 111},
      {";", 186},
      {"+", 187},
      {"`", 192},
      {"\\", 220},
      {"'", 222},
      // not in the table
      {"a", 0},
      {"f10", 0},
      {"F13", 0},
      {"Esc", 0},
      {"Tab", 0},
      {"Win", 0},
  };
  for (const auto& r : rows) EXPECT_EQ(t.Find(r.name), r.code) << r.name;
}

TEST(ParseHotKey, EdgeCaseTable) {
  const CHotKeyTable t;
  struct {
    const char* text;
    std::uint32_t mods;
    std::uint32_t key;
  } rows[] = {
      {"F10", 0, 121},
      {"F11", 0, 122},
      {"Ctrl+Shift+A", 6, 65},
      {"Shift+Ctrl+A", 6, 65},
      {"Ctrl+Ctrl+Shift+A", 6, 65},
      {"Ctrl+Alt+Delete", 3, 46},
      {"0", 0, 48},
      {"ctrl+a", 0, 0},
      {"Win+A", 0, 65},
      {"Alt", 0, 18},
      {"A+Ctrl", 0, 17},
      {"Shift+", 4, 0},
      {"", 0, 0},
      {"+", 0, 0},
      {"Ctrl++", 2, 0},
      {"Ctrl+Num+", 2, 0},
      {"Num5", 0, 101},
      {"NumDel", 0, 110},
      {"Ctrl + A", 0, 0},
      {"Alt+Ctrl+Shift+F12", 7, 123},
  };
  for (const auto& r : rows) {
    std::uint32_t mods = 99, key = 99;
    ParseHotKey(t, r.text, mods, key);
    EXPECT_EQ(mods, r.mods) << '"' << r.text << '"';
    EXPECT_EQ(key, r.key) << '"' << r.text << '"';
  }
}
