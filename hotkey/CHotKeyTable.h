#pragma once
// Hotkey texts such as "Ctrl+Shift+A": the key-name table and the parser that
// turns a text into modifier flags and a Windows virtual-key code. The
// platform layer maps those codes to X keysyms when it registers the key.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hotkey {

inline constexpr std::uint32_t MOD_ALT = 1;
inline constexpr std::uint32_t MOD_CONTROL = 2;
inline constexpr std::uint32_t MOD_SHIFT = 4;

class CHotKeyTable {
 public:
  CHotKeyTable();
  // The key's virtual-key code, or 0 for a name not in the table (exact,
  // case-sensitive lookup).
  std::uint32_t Find(std::string_view name) const;
  // Calls f(name, code) for every key, in name order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [name, code] : keys_) f(std::string_view(name), code);
  }

 private:
  std::map<std::string, std::uint32_t, std::less<>> keys_;  // looked up by view
};

// Splits at every "+": tokens before the last one are modifiers ("Alt",
// "Ctrl", "Shift"; anything else is dropped), the last one names the key.
// Failure shows as a key code of 0.
void ParseHotKey(const CHotKeyTable& table, std::string_view text, std::uint32_t& modifiers,
                 std::uint32_t& keyCode);

}  // namespace hotkey
