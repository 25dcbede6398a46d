#pragma once
// The main window's modes: maximized (fitted to the work area) or restored
// (1000 x 700 where the player left it), minimized, hidden by the boss key,
// and full screen. The window manager's state is the truth for maximized
// (Window::IsZoomed); this keeps only what the window manager does not know.
#include <gdk/gdk.h>

#include <utility>

#include "platform/WindowMessages.h"

namespace browser {
class CMyHtmlView;
}
namespace platform {
class Window;
}

namespace gamewnd {

class WindowModes {
 public:
  // What the modes need of the rest of the window: its own chrome, and the
  // VIP chat, which every change of mode but the hotkeys' puts away.
  class Host {
   public:
    // Places the strip's buttons for a client area `clientWidth` wide.
    virtual void LayoutChrome(int clientWidth) = 0;
    virtual void ShowChromeButtons(bool show) = 0;
    // Maximize and restore take turns in one place.
    virtual void ShowMaximizeButton(bool maximizeVisible) = 0;
    virtual void FullScreenChanged(bool fullScreen) = 0;
    virtual void HideVipChat() = 0;
    // The boss key hides the chat with the window and brings it back.
    virtual bool VipChatShown() = 0;
    virtual void ShowVipChat() = 0;

   protected:
    ~Host() = default;
  };

  WindowModes(platform::Window& window, browser::CMyHtmlView& gameView, Host& host);

  // Centred, then maximized: the window's first layout.
  void Start();

  // The chrome buttons and the title strip.
  void Maximize();
  void Restore();
  void Minimize();
  void OnTitleDoubleClick();
  // A zoomed window stays where it is; a restored one follows the pointer.
  void OnTitleButtonDown(platform::LPARAM point);

  // Boss key: the button hides, the hotkey and the tray toggle. Hiding takes
  // the VIP chat along; showing brings it back if it was shown.
  void HideForBoss();
  void ToggleVisible();
  void OnBossHotKey();

  // Full screen: the button also tells the peer window; the hotkey works only
  // while the launcher has the keyboard focus. Leaving (Esc) ends maximized.
  void FullScreenFromButton();
  void ToggleFullScreenFromHotKey();
  void LeaveFullScreen();

  // The window's messages and signals the modes follow.
  void OnSysCommand(unsigned command);
  void OnSize(platform::WPARAM kind);
  void OnFitAfterRestoreTimer();
  void OnWindowState(const GdkEventWindowState& event);

  bool IsFullScreen() const { return fullScreen_; }
  // 1 while minimized with the button (the boss key then brings it back in
  // its layout), else 0.
  int MinimizedByButton() const { return minimizedByButton_; }
  // Another program's window that hears full screen (protocol::WM_PEER_REGISTER).
  unsigned long PeerWindow() const { return peerWindow_; }
  void SetPeerWindow(unsigned long peer) { peerWindow_ = peer; }

 private:
  void SetZoomedLayout(bool maximized);
  void FitToWorkArea();
  void RestoreToRestoredSize();
  void RememberRestoredPlace();
  void FullScreenOn();
  void FullScreenOff();
  void HideWithChat();

  platform::Window& window_;
  browser::CMyHtmlView& gameView_;
  Host& host_;
  bool fullScreen_ = false;
  int minimizedByButton_ = 0;
  unsigned long peerWindow_ = 0;
  bool restoreSizePending_ = false;
  bool chatHiddenByBoss_ = false;
  std::pair<int, int> restoredOrigin_;  // where the restored window stands
};

}  // namespace gamewnd
