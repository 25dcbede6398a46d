#include "hotkey/CHotKeyTable.h"

namespace hotkey {

CHotKeyTable::CHotKeyTable() {
  keys_ = {
      {"Alt", 18},    {"Ctrl", 17},   {"Shift", 16}, {"Space", 32}, {"PageUp", 33}, {"PageDown", 34},
      {"End", 35},    {"Home", 36},   {"Left", 37},  {"Up", 38},    {"Right", 39},  {"Down", 40},
      {"Insert", 45}, {"Delete", 46}, {"Num*", 106}, {"Num+", 107}, {"Num-", 109},  {"NumDel", 110},
      {"Num/", 111},  {";", 186},     {"+", 187},    {",", 188},    {"-", 189},     {".", 190},
      {"/", 191},     {"`", 192},     {"[", 219},    {"\\", 220},   {"]", 221},     {"'", 222},
  };
  for (int i = 1; i <= 12; ++i) keys_["F" + std::to_string(i)] = 111 + i;
  for (char c = '0'; c <= '9'; ++c) keys_[std::string(1, c)] = static_cast<std::uint32_t>(c);
  for (char c = 'A'; c <= 'Z'; ++c) keys_[std::string(1, c)] = static_cast<std::uint32_t>(c);
  for (int i = 0; i <= 9; ++i) keys_["Num" + std::to_string(i)] = 96 + i;
}

std::uint32_t CHotKeyTable::Find(std::string_view name) const {
  const auto it = keys_.find(name);
  return it == keys_.end() ? 0 : it->second;
}

void ParseHotKey(const CHotKeyTable& table, std::string_view text, std::uint32_t& modifiers,
                 std::uint32_t& keyCode) {
  modifiers = 0;
  keyCode = 0;
  // Tokens come off the front of the view, so the text is read in one pass
  // however many "+" it holds (cutting them off a string would move the rest
  // each time).
  std::size_t plus;
  while (!text.empty() && (plus = text.find('+')) != std::string_view::npos) {
    const std::string_view token = text.substr(0, plus);
    text.remove_prefix(plus + 1);
    if (token == "Alt")
      modifiers |= MOD_ALT;
    else if (token == "Ctrl")
      modifiers |= MOD_CONTROL;
    else if (token == "Shift")
      modifiers |= MOD_SHIFT;
  }
  keyCode = table.Find(text);
}

}  // namespace hotkey
