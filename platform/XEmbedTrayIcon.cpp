/*
 * Shows a GtkStatusIcon in an XEmbed tray and turns clicks on it into the window's tray callback
 * message. Add makes the icon, keeps the window and message, and connects both button handlers
 * with `this` as their data. Remove drops the menu, disconnects those handlers, hides the icon and
 * releases it; the destructor calls Remove. TrackPopupMenu builds a fresh command menu for each
 * popup.
 */
#include "platform/XEmbedTrayIcon.h"

#include "platform/Window.h"
#include "platform/WindowMessages.h"

// GtkStatusIcon is the one GTK 3 interface to the XEmbed tray that panels
// such as tint2 still host; it is deprecated in favour of nothing on X11.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace platform {

XEmbedTrayIcon::~XEmbedTrayIcon() {
  Remove();
}

bool XEmbedTrayIcon::Add(Window* window, unsigned callbackMessage, GdkPixbuf* icon, const std::string& tip) {
  // A second Add fails and keeps the first window and message.
  if (icon_) return false;
  icon_ = icon ? gtk_status_icon_new_from_pixbuf(icon) : gtk_status_icon_new();
  if (!icon_) return false;
  window_ = window;
  callbackMessage_ = callbackMessage;
  gtk_status_icon_set_tooltip_text(icon_, tip.c_str());
  gtk_status_icon_set_title(icon_, tip.c_str());
  g_signal_connect(icon_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(icon_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  gtk_status_icon_set_visible(icon_, TRUE);
  return true;
}

void XEmbedTrayIcon::Remove() {
  DestroyCommandMenu(menu_);
  if (!icon_) return;
  // Disconnecting by `this` means no callback can reach this object once Remove has run.
  g_signal_handlers_disconnect_by_data(icon_, this);
  gtk_status_icon_set_visible(icon_, FALSE);
  g_object_unref(icon_);
  icon_ = nullptr;
}

bool XEmbedTrayIcon::IsEmbedded() const {
  return icon_ && gtk_status_icon_is_embedded(icon_);
}

bool XEmbedTrayIcon::GetScreenRect(GdkRectangle* area) const {
  return IsEmbedded() && gtk_status_icon_get_geometry(icon_, nullptr, area, nullptr);
}

gboolean XEmbedTrayIcon::OnButtonPress(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
  auto* me = static_cast<XEmbedTrayIcon*>(self);
  // Checking for GDK_BUTTON_PRESS skips the double- and triple-click events that also arrive on
  // this signal. Returning FALSE lets other handlers see the event too.
  if (event->type == GDK_BUTTON_PRESS && event->button == 1 && me->window_)
    me->window_->SendMessage(me->callbackMessage_, 0, WM_LBUTTONDOWN);
  return FALSE;
}

gboolean XEmbedTrayIcon::OnButtonRelease(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
  auto* me = static_cast<XEmbedTrayIcon*>(self);
  if (event->button == 3 && me->window_) me->window_->SendMessage(me->callbackMessage_, 0, WM_RBUTTONUP);
  return FALSE;
}

void XEmbedTrayIcon::TrackPopupMenu(const std::vector<PopupMenuItem>& items, int x, int y) {
  DestroyCommandMenu(menu_);
  menu_ = MakeCommandMenu(window_, items);
  GdkWindow* root = gdk_get_default_root_window();
  // With a 1×1 rectangle and north-west gravity on both sides, the menu's top-left corner lands
  // exactly at (x, y).
  const GdkRectangle at{x, y, 1, 1};
  // The current event is a copy, or null outside event handling. It is passed as the trigger and
  // then freed.
  GdkEvent* trigger = gtk_get_current_event();
  gtk_menu_popup_at_rect(GTK_MENU(menu_), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  if (trigger) gdk_event_free(trigger);
}

}  // namespace platform

G_GNUC_END_IGNORE_DEPRECATIONS
