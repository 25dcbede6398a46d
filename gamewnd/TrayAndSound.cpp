/*
 * Owns the tray icon and the sound-off flag. The menu is rebuilt from soundOff_ on each use, so
 * its last item always matches the current state. Toggling writes the flag to the "Setting"
 * section that LoadSoundSetting reads and relabels the shown menu item in place.
 */
#include "gamewnd/TrayAndSound.h"

#include <gtk/gtk.h>

#include "core/LauncherProtocol.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "platform/Window.h"
#include "ui/LoadPngImage.h"

namespace gamewnd {
namespace {

// The tray takes the launcher's icon at this size.
constexpr int kIconSize = 48;

const char* MuteItemText(bool soundOff) {
  return soundOff ? "取消静音" : "静音";
}

}  // namespace

void TrayAndSound::LoadSoundSetting() {
  soundOff_ = app::ReadSettingFlag("Setting", "soundoff");
}

void TrayAndSound::Add(platform::Window* window) {
  auto icon = ui::LoadIconPixbuf(273, kIconSize);
  // When the icon fails to load, the window keeps its current icon.
  if (icon) window->SetIcon(icon.get());
  icon_.Add(window, protocol::WM_TRAY_NOTIFY, icon.get(), app::LoadString(app::IDS_PRODUCT_NAME), Menu());
}

void TrayAndSound::Remove() {
  icon_.Remove();
}

void TrayAndSound::PopUpMenuAtPointer() {
  int x = 0, y = 0;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  icon_.TrackPopupMenu(Menu(), x - 130, y);
}

void TrayAndSound::ToggleSoundOff() {
  soundOff_ = !soundOff_;
  // Stored as "1" or "0", the values LoadSoundSetting reads back as the flag.
  app::WriteSetting("Setting", "soundoff", soundOff_ ? "1" : "0");
  // Updates the existing item so an already built menu shows the new state.
  icon_.SetMenuItemText(protocol::ID_TRAY_MUTE, MuteItemText(soundOff_));
}

// Built from soundOff_ each time, so every caller gets the current mute label.
std::vector<platform::PopupMenuItem> TrayAndSound::Menu() const {
  // Menu 154 and, after its items, the sound switch.
  return {{protocol::ID_TRAY_TOGGLE, "隐藏/显示(F10)"},
          {protocol::ID_TRAY_CLEARCACHE, "清理缓存"},
          {protocol::ID_TRAY_QUIT, "退出"},
          {protocol::ID_TRAY_MUTE, MuteItemText(soundOff_)}};
}

}  // namespace gamewnd
