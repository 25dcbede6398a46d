// Hotkey texts from the settings file: only the three modifier flags ever
// come out, a key code only for a name in the table, and a "Ctrl+" in front
// adds exactly the Ctrl flag.
#include <cstdint>
#include <string>

#include "hotkey/CHotKeyTable.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const hotkey::CHotKeyTable table;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint32_t modifiers = 0, key = 0;
  hotkey::ParseHotKey(table, text, modifiers, key);
  FUZZ_CHECK((modifiers & ~(hotkey::MOD_ALT | hotkey::MOD_CONTROL | hotkey::MOD_SHIFT)) == 0);
  const auto plus = text.rfind('+');
  if (key != 0) FUZZ_CHECK(table.Find(plus == std::string::npos ? text : text.substr(plus + 1)) == key);

  std::uint32_t ctrlModifiers = 0, ctrlKey = 0;
  hotkey::ParseHotKey(table, "Ctrl+" + text, ctrlModifiers, ctrlKey);
  FUZZ_CHECK(ctrlModifiers == (modifiers | hotkey::MOD_CONTROL));
  FUZZ_CHECK(ctrlKey == key);
  return 0;
}
