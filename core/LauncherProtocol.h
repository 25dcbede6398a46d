#pragma once
// The launcher's private window protocol: every message and command id that
// one part of the launcher sends and another receives, in one list for
// senders and receivers alike. The numbers share one id space with Windows'
// own messages (platform/WindowMessages.h), which is why they keep their
// values; other programs on the desktop use the same numbers
// (platform/LauncherMessages.h).
//
// No message carries a pointer: what a receiver needs besides the number it
// reads from the object that sent it, which it owns or is owned by.
#include <array>

namespace protocol {

// --- Messages (the message number itself) --------------------------------

// The tray icon to the main window: lParam is the mouse message
// (WM_LBUTTONDOWN, WM_RBUTTONUP).
inline constexpr unsigned WM_TRAY_NOTIFY = 1025;
// Another program to the main window: wParam is its X window id, which then
// hears WM_PEER_FULLSCREEN.
inline constexpr unsigned WM_PEER_REGISTER = 3025;
// The main window to the registered program: wParam 1, full screen was chosen
// with the button.
inline constexpr unsigned WM_PEER_FULLSCREEN = 3027;
// Another program (or the launcher) to the main window: hide the VIP chat.
inline constexpr unsigned WM_HIDE_VIP_CHAT = 3029;
// The service address worker to the main window (posted): the address is in
// the result box the window shares with the worker.
inline constexpr unsigned WM_SERVICE_ADDRESS_READY = 3030;
// The VIP chat window to its owner, the main window (sent): an agent took the
// chat. The owner reads the name from the chat window (VipChatLink::AgentName);
// wParam and lParam 0.
inline constexpr unsigned WM_VIP_AGENT_JOINED = 3031;
// The VIP chat window to the main window (posted): a new chat message arrived;
// wParam and lParam 0.
inline constexpr unsigned WM_VIP_NEW_MESSAGE = 3032;
// The self-update worker to the login window (posted): a download has
// wParam of lParam bytes (lParam 0: the total is not known yet).
inline constexpr unsigned WM_UPDATE_PROGRESS = 3040;
// The self-update worker to the login window (posted): the check, and the
// download if there was one, ended without handing over; wParam and lParam 0.
inline constexpr unsigned WM_UPDATE_FINISHED = 3041;
// The VIP notice button (ui::CLhsButton) to its parent: it was clicked;
// wParam and lParam 0.
inline constexpr unsigned WM_LHS_BUTTON_CLICKED = 4025;
// A key pressed in another launcher window (the VIP chat), offered to the
// main window's window keys (wParam: the GDK key value, lParam: the GDK
// modifier state); answers 1 when the main window took it. Never taken from
// other programs.
inline constexpr unsigned WM_LAUNCHER_WINDOW_KEY = 4026;

// The only numbers another program may send (wParam a plain value there).
inline constexpr std::array<unsigned, 2> kFromOtherPrograms{WM_PEER_REGISTER, WM_HIDE_VIP_CHAT};

// --- Commands (WM_COMMAND, the id in the low word of wParam) -------------

// The login page's browser site to the login window after every navigation
// it is asked for (a direct call): the window reads the address from its site
// and ends when it is the hand-over.
inline constexpr unsigned ID_HAND_OVER_CHECK = 10001;
// The cache cleaner's worker to the main window (a blocking send): done.
inline constexpr unsigned ID_CACHE_CLEANED = 10002;
// The main window's tray menu.
inline constexpr unsigned ID_TRAY_TOGGLE = 32775;
inline constexpr unsigned ID_TRAY_CLEARCACHE = 32776;
inline constexpr unsigned ID_TRAY_QUIT = 32777;
// After the documented items: sound off or on (the setting "soundoff").
inline constexpr unsigned ID_TRAY_MUTE = 32779;

}  // namespace protocol
