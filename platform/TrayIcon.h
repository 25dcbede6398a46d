#pragma once
// The notification-area icon of a window, in whichever tray the desktop
// has: a StatusNotifierItem where a StatusNotifierWatcher is on the session
// bus (GNOME with its AppIndicator extension, KDE Plasma, Waybar-style
// panels), else an XEmbed icon (panels such as tint2). The icon follows the
// watcher: it moves to the XEmbed tray when the watcher goes and back when
// one appears. Either way the same menu and the same messages reach the
// window: a left click arrives as SendMessage(callbackMessage, 0,
// WM_LBUTTONDOWN), a chosen menu item as WM_COMMAND with its command id. The
// XEmbed icon also reports a right release (WM_RBUTTONUP), upon which the
// window pops the menu up itself with TrackPopupMenu; a StatusNotifierItem's
// host shows the menu on its own.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "core/GLibPtr.h"
#include "platform/CommandMenu.h"
#include "platform/StatusNotifierIcon.h"
#include "platform/XEmbedTrayIcon.h"

namespace platform {

class Window;

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Shows `icon` with the tooltip `tip` and the menu `menu`. False when no
  // icon could be made at all; a desktop without a tray shows nothing and
  // that is not an error.
  bool Add(Window* window, unsigned callbackMessage, GdkPixbuf* icon, const std::string& tip,
           const std::vector<PopupMenuItem>& menu);
  void Remove();
  bool IsAdded() const { return added_; }
  // Whether some tray shows the icon.
  bool IsEmbedded() const { return statusNotifier_.IsShown() || xembed_.IsEmbedded(); }
  // Whether it shows as a StatusNotifierItem.
  bool IsStatusNotifierItem() const { return statusNotifier_.IsShown(); }
  // Whether the XEmbed icon exists (embedded or waiting for a tray).
  bool HasXEmbedIcon() const { return xembed_.IsAdded(); }

  // Changes the text of the item with `command` in the menu given to Add
  // (the XEmbed menu is made from the items each popup passes).
  void SetMenuItemText(unsigned command, const std::string& text) {
    statusNotifier_.SetMenuItemText(command, text);
  }
  // Pops the XEmbed icon's menu up at root position (x, y).
  void TrackPopupMenu(const std::vector<PopupMenuItem>& items, int x, int y);
  GtkMenu* GetMenu() const { return xembed_.GetMenu(); }
  // The XEmbed icon's place on the screen (for tests); false when not embedded.
  bool GetScreenRect(GdkRectangle* area) const { return xembed_.GetScreenRect(area); }

 private:
  void OnStatusNotifierShown(bool shown);

  XEmbedTrayIcon xembed_;
  StatusNotifierIcon statusNotifier_;
  bool added_ = false;
  Window* window_ = nullptr;
  unsigned callbackMessage_ = 0;
  GObjectPtr<GdkPixbuf> icon_;
  std::string tip_;
};

}  // namespace platform
