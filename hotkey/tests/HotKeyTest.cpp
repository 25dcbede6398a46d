/*
 * Checks the hotkey key-name table and ParseHotKey. Names map to Windows virtual-key codes by
 * exact, case-sensitive lookup, and a text splits at each "+" into modifier tokens and one key
 * name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hotkey/CHotKeyTable.h"

using hotkey::CHotKeyTable;
using hotkey::ParseHotKey;

// Codes follow the table's rules: F keys are 111 + n (F1 = 112, F12 = 123) and Num digits are 96 +
// n. Digits and uppercase letters take their ASCII codes ("0" = 48, "A" = 65), and lowercase names
// are absent.
TEST(HotKeyTable, HoldsTheFixedNamesWithWindowsCodes) {
  const CHotKeyTable t;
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
  // In "A+Ctrl", "A" is dropped as no modifier and "Ctrl" becomes the key (17). "Ctrl++" leaves an
  // empty token and an empty key, so mods is 2 and key is 0. Both outputs start at 99 to show that
  // each call resets them.
  for (const auto& r : rows) {
    std::uint32_t mods = 99, key = 99;
    ParseHotKey(t, r.text, mods, key);
    EXPECT_EQ(mods, r.mods) << '"' << r.text << '"';
    EXPECT_EQ(key, r.key) << '"' << r.text << '"';
  }
}

// Every name of the table works in a hotkey text, alone and after modifiers,
// and no key has two names. The two names that end in "+" cannot be written
// as the key of a text (the "+" splits it), as the edge cases above show.
TEST(HotKeyTable, EveryNameParsesBackToItsKeyAndNoKeyHasTwoNames) {
  const CHotKeyTable t;
  std::map<std::uint32_t, std::string> names;
  t.ForEach([&](std::string_view name, std::uint32_t code) {
    EXPECT_NE(code, 0u) << name;
    // The map from code to name fails the test on a second name for one code. "+" and "Num+" are
    // skipped below because their trailing "+" splits the text. Modifier flags add up: Ctrl+Shift
    // is 2 | 4 = 6, and Alt is 1.
    const auto [it, added] = names.emplace(code, std::string(name));
    EXPECT_TRUE(added) << name << " and " << it->second << " both name " << code;
    if (name.back() == '+') return;
    for (const auto& [prefix, mods] :
         {std::pair{"", 0u}, std::pair{"Ctrl+Shift+", 6u}, std::pair{"Alt+", 1u}}) {
      const std::string text = prefix + std::string(name);
      std::uint32_t parsedMods = 99, key = 99;
      ParseHotKey(t, text, parsedMods, key);
      EXPECT_EQ(key, code) << text;
      EXPECT_EQ(parsedMods, mods) << text;
    }
  });
}
