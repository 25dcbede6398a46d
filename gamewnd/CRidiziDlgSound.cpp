// The main window's sound: the setting "soundoff" silences the game and the
// chat page, the tray menu turns it off and on, and while the boss key hides
// the window nothing is heard whatever the setting says.
#include "core/LauncherProtocol.h"
#include "core/Settings.h"
#include "gamewnd/CRidiziDlg.h"

namespace gamewnd {

namespace {

const char* MuteItemText(bool soundOff) {
  return soundOff ? "取消静音" : "静音";
}

}  // namespace

void CRidiziDlg::ApplySound() {
  // Hidden by the boss key (not minimized): a hidden game makes no sound.
  const bool mute = soundOff_ || (GetWidget() && !IsWindowVisible());
  gameView_.SetMuted(mute);
  if (vipChat_) vipChat_->SetMuted(mute);
}

void CRidiziDlg::ToggleSoundOff() {
  soundOff_ = !soundOff_;
  app::WriteSetting("Setting", "soundoff", soundOff_ ? "1" : "0");
  trayIcon_.SetMenuItemText(protocol::ID_TRAY_MUTE, MuteItemText(soundOff_));
  ApplySound();
}

std::vector<platform::PopupMenuItem> CRidiziDlg::TrayMenu() const {
  // Menu 154 and, after its items, the sound switch.
  return {{protocol::ID_TRAY_TOGGLE, "隐藏/显示(F10)"},
          {protocol::ID_TRAY_CLEARCACHE, "清理缓存"},
          {protocol::ID_TRAY_QUIT, "退出"},
          {protocol::ID_TRAY_MUTE, MuteItemText(soundOff_)}};
}

}  // namespace gamewnd
