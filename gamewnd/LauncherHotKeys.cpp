/*
 * Maps hotkey texts to two kinds of keys. Global keys are handed to keys_, and its callback turns
 * a press into WM_HOTKEY with the id. Window keys are kept in windowKeys_ and looked up by
 * MatchWindowKey against GDK key events. Both kinds of registration first drop the id's old key,
 * then parse the text with table_ and turn the outcome into a HotKeyResult. HotKeyFailureLine
 * builds the log line from that result.
 */
#include "gamewnd/LauncherHotKeys.h"

#include <gdk/gdk.h>

#include <algorithm>

#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

namespace gamewnd {

std::string_view HotKeyReason(HotKeyResult result) {
  switch (result) {
    case HotKeyResult::kRegistered:
      return {};
    case HotKeyResult::kEmptyText:
      return "is missing";
    case HotKeyResult::kNamesNoKey:
      return "names no key";
    case HotKeyResult::kNoDisplay:
      return "has no display to grab it from";
    case HotKeyResult::kIdInUse:
      return "is registered already";
    case HotKeyResult::kNoKeyHere:
      return "has no key on this keyboard";
    case HotKeyResult::kHeldElsewhere:
      return "is held by another program";
  }
  return "failed";
}

// Example: name "Boss", text "Ctrl+B", kHeldElsewhere gives "Hotkey not registered:Boss=Ctrl+B is
// held by another program". With empty text it gives "Hotkey not registered:Boss is missing".
std::string HotKeyFailureLine(std::string_view name, std::string_view text, HotKeyResult result) {
  std::string line = "Hotkey not registered:";
  line += name;
  if (!text.empty()) {
    line += '=';
    line += text;
  }
  line += ' ';
  line += HotKeyReason(result);
  return line;
}

LauncherHotKeys::LauncherHotKeys(platform::Window& window)
    : keys_([ref = window.Ref()](int id) {
        if (auto* w = ref.Get()) w->WindowProc(platform::WM_HOTKEY, static_cast<platform::WPARAM>(id), 0);
      }) {}

HotKeyResult LauncherHotKeys::Register(int id, std::string_view text) {
  // Unregistering first means a failed registration leaves the id with no key, not its old one.
  Unregister(id);
  // An empty text names no key: taken as "0", it would grab the bare 0 key
  // from every program on the desktop.
  if (text.empty()) return HotKeyResult::kEmptyText;
  std::uint32_t modifiers = 0, vk = 0;
  hotkey::ParseHotKey(table_, text, modifiers, vk);
  // vk starts at 0 and stays 0 when ParseHotKey finds no key in the text.
  if (vk == 0) return HotKeyResult::kNamesNoKey;
  switch (keys_.Register(id, modifiers, vk)) {
    case platform::HotKeyGrab::kGrabbed:
      return HotKeyResult::kRegistered;
    case platform::HotKeyGrab::kNoDisplay:
      return HotKeyResult::kNoDisplay;
    case platform::HotKeyGrab::kIdInUse:
      return HotKeyResult::kIdInUse;
    case platform::HotKeyGrab::kNoKeyHere:
      return HotKeyResult::kNoKeyHere;
    case platform::HotKeyGrab::kHeldElsewhere:
      return HotKeyResult::kHeldElsewhere;
  }
  // Reached only if the grab returns a value outside the listed cases.
  return HotKeyResult::kHeldElsewhere;
}

bool LauncherHotKeys::Unregister(int id) {
  return keys_.Unregister(id);
}

namespace {
constexpr unsigned kWindowKeyModifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK;
}

HotKeyResult LauncherHotKeys::RegisterWindowKey(int id, std::string_view text) {
  // Ids stay unique in windowKeys_, so a match can return the first hit.
  std::erase_if(windowKeys_, [id](const WindowKey& key) { return key.id == id; });
  if (text.empty()) return HotKeyResult::kEmptyText;
  std::uint32_t modifiers = 0, vk = 0;
  hotkey::ParseHotKey(table_, text, modifiers, vk);
  if (vk == 0) return HotKeyResult::kNamesNoKey;
  const unsigned long keysym = platform::KeysymForVirtualKey(vk);
  if (keysym == 0) return HotKeyResult::kNoKeyHere;
  // The X modifier masks of Shift, Control and Alt (Mod1) are GDK's too.
  windowKeys_.push_back({id, gdk_keyval_to_lower(static_cast<unsigned>(keysym)),
                         platform::X11ModifierMask(modifiers) & kWindowKeyModifiers});
  return HotKeyResult::kRegistered;
}

int LauncherHotKeys::MatchWindowKey(unsigned keyval, unsigned state) const {
  const unsigned keysym = gdk_keyval_to_lower(keyval);
  // Masking to Shift, Control and Alt drops Caps Lock and Num Lock bits, so they never block a
  // match.
  const unsigned modifiers = state & kWindowKeyModifiers;
  for (const WindowKey& key : windowKeys_)
    if (key.keysym == keysym && key.modifiers == modifiers) return key.id;
  // 0 means no match, so a window key registered with id 0 can't be told from none.
  return 0;
}

}  // namespace gamewnd
