#include "platform/TrayIcon.h"

namespace platform {

TrayIcon::~TrayIcon() {
  Remove();
}

bool TrayIcon::Add(Window* window, unsigned callbackMessage, GdkPixbuf* icon, const std::string& tip,
                   const std::vector<PopupMenuItem>& menu) {
  if (added_) return false;
  window_ = window;
  callbackMessage_ = callbackMessage;
  icon_ = Ref(icon);
  tip_ = tip;
  // The XEmbed icon comes only once the item has found no watcher, so that
  // a desktop with both kinds of tray does not show the launcher twice.
  added_ = statusNotifier_.Add(window, callbackMessage, icon, tip, menu, [this](bool shown) {
    OnStatusNotifierShown(shown);
  }) || xembed_.Add(window, callbackMessage, icon, tip);
  return added_;
}

void TrayIcon::OnStatusNotifierShown(bool shown) {
  if (shown) {
    xembed_.Remove();
  } else if (!xembed_.IsAdded()) {
    xembed_.Add(window_, callbackMessage_, icon_.get(), tip_);
  }
}

void TrayIcon::Remove() {
  statusNotifier_.Remove();
  xembed_.Remove();
  icon_.reset();
  added_ = false;
}

void TrayIcon::TrackPopupMenu(const std::vector<PopupMenuItem>& items, int x, int y) {
  xembed_.TrackPopupMenu(items, x, y);
}

}  // namespace platform
