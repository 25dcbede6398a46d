#pragma once
// The main window's numbers, shared by the window and the parts it owns:
// control ids, timer ids, hotkey ids and the fixed sizes.

namespace gamewnd {

// Controls: the chrome buttons of the title strip and the game page.
inline constexpr unsigned IDC_CLOSE = 1001;
inline constexpr unsigned IDC_RESTORE = 1004;
inline constexpr unsigned IDC_MINIMIZE = 1005;
inline constexpr unsigned IDC_FULLSCREEN = 1006;
inline constexpr unsigned IDC_BOSSKEY = 1007;
inline constexpr unsigned IDC_SERVER = 1009;
inline constexpr unsigned IDC_MAXIMIZE = 1010;
inline constexpr unsigned IDC_REFRESH = 1023;
inline constexpr unsigned IDC_CLEARCACHE = 1032;
inline constexpr unsigned IDC_GAMEVIEW = 10000;
// Timers, all on the main window.
inline constexpr unsigned kTimerFitAfterRestore = 102;
inline constexpr unsigned kTimerFlashOn = 103;
inline constexpr unsigned kTimerFlashOff = 104;
inline constexpr unsigned kTimerGamePage = 105;
inline constexpr unsigned kTimerStripNotice = 106;
// Hotkeys.
inline constexpr int kHotKeyRefresh = 1;
inline constexpr int kHotKeyBoss = 2;
inline constexpr int kHotKeyFullScreen = 3;
inline constexpr int kHotKeyScreenshot = 4;

inline constexpr int kRestoredWidth = 1000;
inline constexpr int kRestoredHeight = 700;
inline constexpr int kTitleHeight = 30;
// The VIP notice button's place in the strip: x = client width - from right.
inline constexpr int kNoticeFromRight = 702;

}  // namespace gamewnd
