// The main window's ways out of sight and back: tray icon and menu, the
// prompts, boss key, full screen, refresh, cache cleaning and the hotkeys.
#include "core/LauncherProtocol.h"
#include "core/Log.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "gamewnd/CRidiziDlg.h"
#include "gamewnd/CacheCleaner.h"
#include "hotkey/CHotKeyTable.h"
#include "platform/InputFocus.h"
#include "platform/Screen.h"
#include "platform/WindowMessages.h"
#include "ui/CCustomMessageBox.h"
#include "ui/LoadPngImage.h"

namespace gamewnd {
namespace {

using platform::LPARAM;
using platform::Rect;
using platform::WPARAM;
using namespace protocol;

// The tray takes the launcher's icon at this size.
constexpr int kIconSize = 48;

}  // namespace

// --- Tray icon ---------------------------------------------------------------

void CRidiziDlg::AddTrayIcon() {
  auto icon = ui::LoadIconPixbuf(273, kIconSize);
  if (icon) SetIcon(icon.get());
  trayIcon_.Add(this, WM_TRAY_NOTIFY, icon.get(), app::LoadString(app::IDS_PRODUCT_NAME), TrayMenu());
  trayIconAdded_ = true;
}

void CRidiziDlg::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == platform::WM_LBUTTONDOWN) {
    gameView_.SetFocus();
    ShowWindow(true);
    Present();
  } else if (mouseMessage == platform::WM_RBUTTONUP) {
    int x = 0, y = 0;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    trayIcon_.TrackPopupMenu(TrayMenu(), x - 130, y);
  }
}

// --- Prompts -----------------------------------------------------------------

int CRidiziDlg::ShowPrompt(const std::string& caption, const std::string& text) {
  ui::CCustomMessageBox box(this);
  box.SetCaptionAndText(caption, text);
  return box.DoModal();
}

void CRidiziDlg::QuitPrompt(bool fromCommand) {
  if (fromCommand) HideVipChat();
  const std::string text = "是否退出" + app::LoadString(app::IDS_PRODUCT_NAME) + "？";
  if (ShowPrompt("关闭提示", text) != platform::IDOK) return;
  if (trayIconAdded_) {
    trayIcon_.Remove();
    trayIconAdded_ = false;
  }
  EndDialog(0);
}

void CRidiziDlg::RestartLauncher() {
  // The new copy shows the login window again; this one goes without its
  // close steps. The tray icon goes first so that no dead icon stays behind.
  platform::SpawnDetached(platform::GetModuleFileName(), {});
  trayIcon_.Remove();
  platform::ExitProcessNow(0);
}

void CRidiziDlg::ChooseServer() {
  HideVipChat();
  if (ShowPrompt("选服", "您是否退出当前服务器，重新选择新服务器？") != platform::IDOK) return;
  RestartLauncher();
}

// --- Boss key ------------------------------------------------------------------

void CRidiziDlg::BossKeyButton() {
  ShowWindow(false);
  HideVipChat();
}

void CRidiziDlg::ToggleVisible() {
  ShowWindow(!IsWindowVisible());
}

void CRidiziDlg::OnBossHotKey() {
  if (minimizedByButton_) {
    ShowWindow(true);
    if (maximized_) {
      OnMaximize();
    } else {
      OnRestore();
    }
    Present();
    return;
  }
  ToggleVisible();
}

// --- Full screen ---------------------------------------------------------------

void CRidiziDlg::FullScreenOn() {
  RememberRestoredPlace();
  fullScreen_ = true;
  // The window manager's full-screen state is what lets a window cover the
  // panels too; the game view takes the whole screen, strip included.
  if (GetGtkWindow()) gtk_window_fullscreen(GetGtkWindow());
  const Rect screen = platform::GetScreenRect();
  MoveWindow(0, 0, screen.Width(), screen.Height());
  gameView_.MoveWindow(Rect{0, 0, screen.Width(), screen.Height()});
  UpdateNoticeBar();
}

void CRidiziDlg::FullScreenOnFromButton() {
  minimizedByButton_ = 0;
  FullScreenOn();
  if (peerWindow_) platform::LauncherMessages::Send(peerWindow_, WM_PEER_FULLSCREEN, 1);
  HideVipChat();
  ShowChromeButtons(false);
  Invalidate();
}

void CRidiziDlg::FullScreenOff() {
  fullScreen_ = false;
  UpdateNoticeBar();
  if (GetGtkWindow()) gtk_window_unfullscreen(GetGtkWindow());
  ShowChromeButtons(true);
  SetZoomedLayout(true);
}

void CRidiziDlg::OnCancelCommand() {
  if (!fullScreen_) return;  // Esc and the system close never end the window
  HideVipChat();
  FullScreenOff();
}

void CRidiziDlg::OnActivate(WPARAM state) {
  if (state != 0 && fullScreen_ && !IsIconic()) Invalidate();
}

void CRidiziDlg::Refresh() {
  gameView_.Refresh();
}

// --- Clear cache ---------------------------------------------------------------

void CRidiziDlg::ClearCache() {
  if (mask_ && mask_->HasWindow()) {
    const Rect rect = GetWindowRect();
    mask_->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
    mask_->SetTimer(ui::CMenbanDlg::kAnimationTimer, 200);
    mask_->ShowWindow(true);
  }
  HideVipChat();
  StartCacheCleaner(Ref());
}

void CRidiziDlg::OnCacheCleaned() {
  HideVipChat();
  if (mask_) {
    mask_->KillTimer(ui::CMenbanDlg::kAnimationTimer);
    mask_->ShowWindow(false);
  }
}

// --- Hotkeys -------------------------------------------------------------------

void CRidiziDlg::RegisterHotKeys() {
  hotkey::CHotKeyTable table;
  hotKeys_ = std::make_unique<platform::GlobalHotKeys>([window = Ref()](int id) {
    if (auto* self = window.Get()) self->WindowProc(platform::WM_HOTKEY, static_cast<WPARAM>(id), 0);
  });
  const struct {
    int id;
    const char* key;
  } keys[] = {{kHotKeyBoss, "screentoggle"}, {kHotKeyFullScreen, "fullscreen"}};
  for (const auto& k : keys) {
    // A missing key registers nothing: taken as "0", it would grab the bare
    // 0 key from every program on the desktop.
    const std::string text = app::ReadSetting("Setting", k.key, "");
    if (text.empty()) {
      app::WriteLog(std::string("Hotkey not registered:") + k.key + " is missing");
      continue;
    }
    std::uint32_t modifiers = 0, vk = 0;
    hotkey::ParseHotKey(table, text, modifiers, vk);
    if (vk == 0) {
      app::WriteLog(std::string("Hotkey not registered:") + k.key + "=" + text + " names no key");
      continue;
    }
    hotKeys_->Unregister(k.id);
    hotKeys_->Register(k.id, modifiers, vk);
  }
  // The screenshot key: a missing text or one that names no key registers
  // nothing (unlike the two above, which fall back to the 0 key).
  const std::string shot = app::ReadSetting("Setting", "screenshots", "");
  std::uint32_t shotModifiers = 0, shotKey = 0;
  if (!shot.empty()) hotkey::ParseHotKey(table, shot, shotModifiers, shotKey);
  if (shotKey != 0) hotKeys_->Register(kHotKeyScreenshot, shotModifiers, shotKey);
  constexpr std::uint32_t kVkF5 = 0x74;
  hotKeys_->Register(kHotKeyRefresh, 0, kVkF5);
}

void CRidiziDlg::OnHotKey(int id) {
  switch (id) {
    case kHotKeyRefresh:
      if (platform::ApplicationHasInputFocus()) Refresh();
      break;
    case kHotKeyBoss:
      OnBossHotKey();
      break;
    case kHotKeyScreenshot:
      TakeScreenshot();
      break;
    case kHotKeyFullScreen:
      if (!platform::ApplicationHasInputFocus()) break;
      if (fullScreen_) {
        FullScreenOff();
      } else {
        FullScreenOn();
        ShowChromeButtons(false);
      }
      Invalidate();
      break;
  }
}

}  // namespace gamewnd
