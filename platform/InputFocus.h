#pragma once
// Whether the keyboard focus is in a window of this process, as the X server
// sees it.
//
// GTK's own "is active" turns false while any client holds a keyboard grab,
// and a global hotkey is exactly such a grab: asked from a hotkey handler it
// would always say no. The X input focus stays where it was during a grab.
namespace platform {

// True when the X input focus is in any top-level window of this process: a
// launcher window, a prompt, a page's popup window.
bool ApplicationHasInputFocus();

}  // namespace platform
