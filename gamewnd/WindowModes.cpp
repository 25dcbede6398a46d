#include "gamewnd/WindowModes.h"

#include <gtk/gtk.h>

#include "browser/CMyHtmlView.h"
#include "core/LauncherProtocol.h"
#include "gamewnd/MainWindowIds.h"
#include "platform/InputFocus.h"
#include "platform/LauncherMessages.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace gamewnd {

using platform::Rect;

WindowModes::WindowModes(platform::Window& window, browser::CMyHtmlView& gameView, Host& host)
    : window_(window), gameView_(gameView), host_(host) {}

void WindowModes::Start() {
  minimizedByButton_ = 0;
  window_.CenterWindow();
  restoredOrigin_ = {window_.GetWindowRect().left, window_.GetWindowRect().top};
  SetZoomedLayout(true);
}

// --- Maximize, restore, minimize, dragging ---------------------------------

void WindowModes::RememberRestoredPlace() {
  // The fit to the work area moves the window to the screen's corner, so the
  // window manager would restore it there; keep where it stood.
  if (window_.IsWindowVisible() && !window_.IsZoomed() && !fullScreen_) {
    const Rect rect = window_.GetWindowRect();
    restoredOrigin_ = {rect.left, rect.top};
  }
}

void WindowModes::FitToWorkArea() {
  // The work area's size at the screen's corner, whatever side the panel is on.
  const Rect area = platform::GetWorkArea();
  window_.MoveWindow(0, 0, area.Width(), area.Height());
  gameView_.MoveWindow(Rect{0, kTitleHeight, area.Width(), area.Height()});
  window_.Invalidate();
}

void WindowModes::SetZoomedLayout(bool maximized) {
  if (maximized) {
    window_.SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
    FitToWorkArea();
  } else {
    RestoreToRestoredSize();
    gameView_.MoveWindow(Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight});
  }
  host_.LayoutChrome(maximized ? platform::GetWorkArea().Width() : kRestoredWidth);
  host_.ShowMaximizeButton(!maximized);
  window_.Invalidate();
}

void WindowModes::Maximize() {
  RememberRestoredPlace();
  minimizedByButton_ = 0;
  SetZoomedLayout(true);
  if (window_.GetWidget()) gtk_widget_grab_focus(window_.GetWidget());
  host_.HideVipChat();
}

void WindowModes::Restore() {
  minimizedByButton_ = 0;
  SetZoomedLayout(false);
  host_.HideVipChat();
}

void WindowModes::RestoreToRestoredSize() {
  // A size asked for while still maximized is lost: ask once the window
  // manager reports the restore (OnSize).
  restoreSizePending_ = window_.IsZoomed();
  window_.SendMessage(platform::WM_SYSCOMMAND, platform::SC_RESTORE, 0);
  if (!restoreSizePending_) window_.SetWindowSize(kRestoredWidth, kRestoredHeight);
}

void WindowModes::Minimize() {
  host_.HideVipChat();
  gameView_.SetFocus();
  minimizedByButton_ = 1;
  window_.SendMessage(platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
}

void WindowModes::OnTitleDoubleClick() {
  gameView_.SetFocus();
  const bool maximize = !window_.IsZoomed();
  if (maximize) RememberRestoredPlace();
  SetZoomedLayout(maximize);
}

void WindowModes::OnTitleButtonDown(platform::LPARAM point) {
  host_.HideVipChat();
  if (!window_.IsZoomed()) window_.SendMessage(platform::WM_NCLBUTTONDOWN, platform::HTCAPTION, point);
}

void WindowModes::OnSysCommand(unsigned command) {
  // A restore asked for by anyone but this window's own layout, while
  // zoomed: the work area is fitted again once the window manager is done.
  if (command == platform::SC_RESTORE && window_.IsZoomed() && !restoreSizePending_)
    window_.SetTimer(kTimerFitAfterRestore, 10);
}

void WindowModes::OnFitAfterRestoreTimer() {
  FitToWorkArea();
  window_.KillTimer(kTimerFitAfterRestore);
}

void WindowModes::OnSize(platform::WPARAM kind) {
  // The window manager restores a window to the size it had before
  // maximizing, which for this window is the work area it was fitted to:
  // once the restore has happened, ask for the restored size.
  if (kind == platform::SIZE_RESTORED && restoreSizePending_) {
    restoreSizePending_ = false;
    window_.MoveWindow(restoredOrigin_.first, restoredOrigin_.second, kRestoredWidth, kRestoredHeight);
  }
}

void WindowModes::OnWindowState(const GdkEventWindowState& event) {
  // GDK counts the whole screen as work area while one of its windows is
  // full screen; the fit on leaving full screen (which always ends in the
  // maximized layout) is done again once the window manager has confirmed it.
  const bool left = (event.changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
                    !(event.new_window_state & GDK_WINDOW_STATE_FULLSCREEN);
  if (left && !fullScreen_) {
    FitToWorkArea();
    host_.LayoutChrome(platform::GetWorkArea().Width());
  }
}

// --- Boss key ------------------------------------------------------------------

void WindowModes::HideWithChat() {
  chatHiddenByBoss_ = host_.VipChatShown();
  window_.ShowWindow(false);
  host_.HideVipChat();
}

void WindowModes::HideForBoss() {
  HideWithChat();
}

void WindowModes::ToggleVisible() {
  if (window_.IsWindowVisible()) {
    HideWithChat();
    return;
  }
  window_.ShowWindow(true);
  if (chatHiddenByBoss_) host_.ShowVipChat();
  chatHiddenByBoss_ = false;
}

void WindowModes::OnBossHotKey() {
  if (minimizedByButton_) {
    // Back in the layout it had; the window manager keeps the maximized
    // state of a minimized window.
    const bool maximized = window_.IsZoomed();
    window_.ShowWindow(true);
    if (maximized) {
      Maximize();
    } else {
      Restore();
    }
    window_.Present();
    return;
  }
  ToggleVisible();
}

// --- Full screen ---------------------------------------------------------------

void WindowModes::FullScreenOn() {
  RememberRestoredPlace();
  fullScreen_ = true;
  // The window manager's full-screen state is what lets a window cover the
  // panels too; the game view takes the whole screen, strip included.
  if (window_.GetGtkWindow()) gtk_window_fullscreen(window_.GetGtkWindow());
  const Rect screen = platform::GetScreenRect();
  window_.MoveWindow(0, 0, screen.Width(), screen.Height());
  gameView_.MoveWindow(Rect{0, 0, screen.Width(), screen.Height()});
  host_.FullScreenChanged(true);
}

void WindowModes::FullScreenOff() {
  fullScreen_ = false;
  host_.FullScreenChanged(false);
  if (window_.GetGtkWindow()) gtk_window_unfullscreen(window_.GetGtkWindow());
  host_.ShowChromeButtons(true);
  SetZoomedLayout(true);
}

void WindowModes::FullScreenFromButton() {
  minimizedByButton_ = 0;
  FullScreenOn();
  if (peerWindow_) platform::LauncherMessages::Send(peerWindow_, protocol::WM_PEER_FULLSCREEN, 1);
  host_.HideVipChat();
  host_.ShowChromeButtons(false);
  window_.Invalidate();
}

void WindowModes::ToggleFullScreenFromHotKey() {
  if (!platform::ApplicationHasInputFocus()) return;
  if (fullScreen_) {
    FullScreenOff();
  } else {
    FullScreenOn();
    host_.ShowChromeButtons(false);
  }
  window_.Invalidate();
}

void WindowModes::LeaveFullScreen() {
  if (!fullScreen_) return;
  host_.HideVipChat();
  FullScreenOff();
}

}  // namespace gamewnd
