#pragma once
// The notification-area icon of a window as a StatusNotifierItem (through
// libayatana-appindicator), the kind that GNOME with its AppIndicator
// extension, KDE Plasma and Waybar-style panels show. The panel draws the
// icon and the menu itself: a chosen menu item arrives at the window as
// WM_COMMAND with its command id, and the panel's Activate (a left click
// where the panel reports one) as the tray callback message with
// WM_LBUTTONDOWN in lParam, as from the XEmbed icon.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CommandMenu.h"

typedef struct _AppIndicator AppIndicator;

namespace platform {

class Window;

class StatusNotifierIcon {
 public:
  // Told whether a StatusNotifierWatcher has taken the item in (true) or
  // there is none, or none any more (false). May be told the same twice.
  using ShownChanged = std::function<void(bool shown)>;

  StatusNotifierIcon() = default;
  ~StatusNotifierIcon();
  StatusNotifierIcon(const StatusNotifierIcon&) = delete;
  StatusNotifierIcon& operator=(const StatusNotifierIcon&) = delete;

  // True when the process can reach a session bus without starting one: its
  // address is in DBUS_SESSION_BUS_ADDRESS or the bus socket is in
  // $XDG_RUNTIME_DIR. A bus started just for us would have no watcher.
  static bool SessionBusAvailable();

  // Offers the item to the session's watcher, now and whenever one appears.
  // `icon` is written as a PNG into the launcher's cache folder, which the
  // item names as its icon theme path. False when the session bus cannot be
  // reached; then nothing was made and `shownChanged` is never called.
  bool Add(Window* window, unsigned callbackMessage, GdkPixbuf* icon, const std::string& tip,
           const std::vector<PopupMenuItem>& menu, ShownChanged shownChanged);
  void Remove();
  bool IsAdded() const { return indicator_ != nullptr; }
  // Changes the text of the menu item with `command`; the panel is told.
  void SetMenuItemText(unsigned command, const std::string& text) {
    SetCommandMenuItemText(menu_, command, text);
  }
  // Whether a watcher has registered the item.
  bool IsShown() const { return shown_; }

  // The item's object path on the session bus.
  static const char* ObjectPath();

 private:
  struct ActivateRoute;
  // An indicator type whose fallback makes no GtkStatusIcon of its own but
  // tells its owner (the XEmbed icon is the owner's business).
  static GType IndicatorType();
  static GtkStatusIcon* OnFallback(AppIndicator* indicator);
  static void OnConnectionChanged(AppIndicator*, gboolean connected, gpointer self);
  static GDBusMessage* ActivateFilter(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                      gpointer route);
  void SetShown(bool shown);

  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  unsigned filterId_ = 0;
  std::shared_ptr<ActivateRoute> route_;
  ShownChanged shownChanged_;
  bool shown_ = false;
};

}  // namespace platform
