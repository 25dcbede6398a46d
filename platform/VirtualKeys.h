#pragma once
// Windows virtual-key codes and modifier flags (as hotkey texts are parsed)
// mapped to X keysyms and modifier masks.
#include <cstdint>

namespace platform {

// The X keysym for a virtual-key code of the hotkey table, or 0 when the code
// has no key here.
unsigned long KeysymForVirtualKey(std::uint32_t vk);

// MOD_ALT (1), MOD_CONTROL (2), MOD_SHIFT (4) to Mod1Mask, ControlMask, ShiftMask.
unsigned X11ModifierMask(std::uint32_t modifiers);

}  // namespace platform
