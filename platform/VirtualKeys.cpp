/*
 * Maps numeric key codes to X11 keysyms, and a small bit set of modifiers to X modifier masks. Any
 * code not handled gives 0.
 */
#include "platform/VirtualKeys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace platform {

unsigned long KeysymForVirtualKey(std::uint32_t vk) {
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  // Letters map to lowercase keysyms by offset: 'C' (67) gives XK_a + 2, which is XK_c.
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  // Codes 112 to 123 map to F1 to F12: 115 gives XK_F4.
  if (vk >= 112 && vk <= 123) return XK_F1 + (vk - 112);
  // Codes 96 to 105 map to keypad digits 0 to 9.
  if (vk >= 96 && vk <= 105) return XK_KP_0 + (vk - 96);
  switch (vk) {
    case 16:
      return XK_Shift_L;
    case 17:
      return XK_Control_L;
    case 18:
      return XK_Alt_L;
    case 32:
      return XK_space;
    case 33:
      return XK_Prior;
    case 34:
      return XK_Next;
    case 35:
      return XK_End;
    case 36:
      return XK_Home;
    case 37:
      return XK_Left;
    case 38:
      return XK_Up;
    case 39:
      return XK_Right;
    case 40:
      return XK_Down;
    case 45:
      return XK_Insert;
    case 46:
      return XK_Delete;
    case 106:
      return XK_KP_Multiply;
    case 107:
      return XK_KP_Add;
    case 109:
      return XK_KP_Subtract;
    case 110:
      return XK_KP_Decimal;
    case 111:
      return XK_KP_Divide;
    case 186:
      return XK_semicolon;
    case 187:
      return XK_equal;  // the "=+" key
    case 188:
      return XK_comma;
    case 189:
      return XK_minus;
    case 190:
      return XK_period;
    case 191:
      return XK_slash;
    case 192:
      return XK_grave;
    case 219:
      return XK_bracketleft;
    case 220:
      return XK_backslash;
    case 221:
      return XK_bracketright;
    case 222:
      return XK_apostrophe;
    default:
      return 0;
  }
}

// Bits 1, 2 and 4 map to Mod1, Control and Shift; other bits are ignored. For example, 6 gives
// ControlMask | ShiftMask.
unsigned X11ModifierMask(std::uint32_t modifiers) {
  unsigned mask = 0;
  if (modifiers & 1) mask |= Mod1Mask;
  if (modifiers & 2) mask |= ControlMask;
  if (modifiers & 4) mask |= ShiftMask;
  return mask;
}

}  // namespace platform
