#pragma once
// The launcher's system-wide hotkeys: texts such as "Ctrl+Shift+A" parsed
// with the hotkey table and grabbed from the X server. A pressed key reaches
// the window as platform::WM_HOTKEY with its id. Every registration says
// what became of it, so the caller can log each key that does not work.
#include <string>
#include <string_view>

#include "hotkey/CHotKeyTable.h"
#include "platform/GlobalHotKeys.h"

namespace platform {
class Window;
}

namespace gamewnd {

enum class HotKeyResult {
  kRegistered,
  kEmptyText,      // no text: nothing is grabbed (not the bare 0 key)
  kNamesNoKey,     // the text names no key of the table
  kNoDisplay,      // no X display
  kIdInUse,        // the id holds a key already
  kNoKeyHere,      // the keyboard has no such key
  kHeldElsewhere,  // another program holds the key
};

// Why a key was not registered, as the log says it ("is missing"); empty
// for kRegistered.
std::string_view HotKeyReason(HotKeyResult result);

// The log line for a key that failed: its name, its text and why.
std::string HotKeyFailureLine(std::string_view name, std::string_view text, HotKeyResult result);

class LauncherHotKeys {
 public:
  explicit LauncherHotKeys(platform::Window& window);

  // Grabs the key `text` names for `id`, in place of any key `id` had.
  HotKeyResult Register(int id, std::string_view text);
  // False when `id` held no key.
  bool Unregister(int id);

 private:
  hotkey::CHotKeyTable table_;
  platform::GlobalHotKeys keys_;
};

}  // namespace gamewnd
