#pragma once
// Whether a window holds the keyboard focus as the X server sees it.
//
// GTK's own "is active" turns false while any client holds a keyboard grab,
// and a global hotkey is exactly such a grab: asked from a hotkey handler it
// would always say no. The X input focus stays where it was during a grab.
namespace platform {

class Window;

// True when the X input focus is `window`'s X window or inside it.
bool HasInputFocus(const Window& window);

}  // namespace platform
