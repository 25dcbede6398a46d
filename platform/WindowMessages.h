#pragma once
// Windows' own message numbers, command ids and parameter packing, shared by
// every window of the launcher. The numbers keep their Windows values so that
// the launcher's private messages (core/LauncherProtocol.h) and system ones
// can live in one id space and be handed to other programs unchanged.
#include <cstdint>

namespace platform {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_HOTKEY = 0x0312;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MOUSEHOVER = 0x02A1;
inline constexpr unsigned WM_MOUSELEAVE = 0x02A3;
inline constexpr unsigned WM_USER = 0x0400;

// WM_SYSCOMMAND values.
inline constexpr unsigned SC_MOVE = 0xF010;  // 0xF012 = SC_MOVE | HTCAPTION: drag with the mouse
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

// Hit-test answers of Window::OnNcHitTest.
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;

// Command ids of the standard dialog buttons, as carried in WM_COMMAND and
// returned by Dialog::DoModal.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Notification code of a button click in the high word of WM_COMMAND's wParam.
inline constexpr unsigned BN_CLICKED = 0;

constexpr WPARAM MakeWParam(unsigned low, unsigned high) {
  return static_cast<WPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr unsigned LoWord(std::uintptr_t v) {
  return static_cast<unsigned>(v & 0xFFFFu);
}
constexpr unsigned HiWord(std::uintptr_t v) {
  return static_cast<unsigned>((v >> 16) & 0xFFFFu);
}

// Mouse positions travel in lParam as two signed 16-bit halves (x low, y high).
constexpr LPARAM MakePointLParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                             ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16));
}
constexpr int PointX(LPARAM l) {
  return static_cast<std::int16_t>(l & 0xFFFF);
}
constexpr int PointY(LPARAM l) {
  return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

}  // namespace platform
