#pragma once
// Process-wide set-up of the windowing stack, done once before any window.

namespace platform {

// Forces the X11 backend (absolute positions, global hotkeys, the tray and
// shaped windows are X11 features; on Wayland the launcher runs through
// XWayland), then initialises GTK. Returns false when no display can be opened.
bool InitGuiProcess(int* argc, char*** argv);

}  // namespace platform
