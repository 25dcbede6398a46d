#pragma once
// Process-wide set-up of the windowing stack, done once before any window,
// and the ways the process ends from outside: a signal (a logout) or the X
// server going away.

namespace platform {

// Forces the X11 backend (absolute positions, global hotkeys, the tray and
// shaped windows are X11 features; on Wayland the launcher runs through
// XWayland), then initialises GTK. Returns false when no display can be opened.
// Once the display is open, losing it (the X server ends, the session is
// logged out) ends the process at once with exit code 0, as the player's own
// quit does: nothing can be shown any more, and settings are only ever
// written whole (temporary file, then rename), so none is left half-written.
bool InitGuiProcess(int* argc, char*** argv);

// SIGTERM, SIGINT and SIGHUP end every modal run (the main window, the login
// window, a message box) from the main loop, so the run that started them
// returns and the process ends normally with exit code 0.
void EndModalRunsOnSignals();

}  // namespace platform
