#pragma once
// The main window's notification-area icon with its menu, and the sound
// switch in that menu: the setting "soundoff" silences the game and the chat
// page, and while the boss key hides the window nothing is heard whatever the
// setting says. A left click and a chosen item reach the window as
// protocol::WM_TRAY_NOTIFY and WM_COMMAND (see platform/TrayIcon.h).
#include <vector>

#include "platform/CommandMenu.h"
#include "platform/TrayIcon.h"

namespace platform {
class Window;
}

namespace gamewnd {

class TrayAndSound {
 public:
  // Reads the setting "soundoff".
  void LoadSoundSetting();
  // Gives `window` the launcher's icon and shows it in the tray.
  void Add(platform::Window* window);
  void Remove();
  bool IsAdded() const { return icon_.IsAdded(); }
  platform::TrayIcon& Icon() { return icon_; }
  // A right release on the XEmbed icon: the menu at the pointer.
  void PopUpMenuAtPointer();

  bool IsSoundOff() const { return soundOff_; }
  // Turns the sound off or on, keeps it in the settings and in the menu.
  void ToggleSoundOff();
  // Whether the pages are to be silent: the sound is off, or the window
  // (boss key, not minimized) does not show.
  bool Muted(bool windowShows) const { return soundOff_ || !windowShows; }

 private:
  std::vector<platform::PopupMenuItem> Menu() const;

  platform::TrayIcon icon_;
  bool soundOff_ = false;
};

}  // namespace gamewnd
