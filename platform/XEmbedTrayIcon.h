#pragma once
// The notification-area icon of a window in an XEmbed system tray (through
// GtkStatusIcon), the kind that panels such as tint2 host, and the small
// popup menu it shows. Mouse input on the icon is handed to the window as the
// tray callback message, the mouse message in lParam, as the window expects
// from the tray.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/CommandMenu.h"

namespace platform {

class Window;

class XEmbedTrayIcon {
 public:
  XEmbedTrayIcon() = default;
  ~XEmbedTrayIcon();
  XEmbedTrayIcon(const XEmbedTrayIcon&) = delete;
  XEmbedTrayIcon& operator=(const XEmbedTrayIcon&) = delete;

  // Shows `icon` with the tooltip `tip` in the tray. A left press arrives at
  // `window` as SendMessage(callbackMessage, 0, WM_LBUTTONDOWN), a right
  // release as ... WM_RBUTTONUP. False when the icon could not be made; a
  // desktop without a tray shows nothing and that is not an error.
  bool Add(Window* window, unsigned callbackMessage, GdkPixbuf* icon, const std::string& tip);
  void Remove();
  bool IsAdded() const { return icon_ != nullptr; }
  // Whether a tray has taken the icon in.
  bool IsEmbedded() const;
  // Pops up a menu at root position (x, y): a chosen item arrives at the
  // window as WM_COMMAND with its command id. Returns at once; the menu
  // lives until the next popup or the icon's end.
  void TrackPopupMenu(const std::vector<PopupMenuItem>& items, int x, int y);
  GtkMenu* GetMenu() const { return menu_ ? GTK_MENU(menu_) : nullptr; }

  // The icon's place on the screen (for tests); false when not embedded.
  bool GetScreenRect(GdkRectangle* area) const;

 private:
  static gboolean OnButtonPress(GtkStatusIcon*, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkStatusIcon*, GdkEventButton* event, gpointer self);
  GtkStatusIcon* icon_ = nullptr;
  GtkWidget* menu_ = nullptr;
  Window* window_ = nullptr;
  unsigned callbackMessage_ = 0;
};

}  // namespace platform
