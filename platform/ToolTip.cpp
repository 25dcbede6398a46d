/*
 * Shows a tooltip popup after a delay and hides it after ten times that delay. OnPointerEnter arms
 * the show timer. ShowNow builds the popup on first use, places it and arms the hide timer. Hide
 * and CancelTimers remove whichever timers are pending, and each source id is zeroed once it fires
 * or is removed.
 */
#include "platform/ToolTip.h"

#include "platform/Screen.h"

namespace platform {

ToolTip::~ToolTip() {
  // Both timers hold a raw this, so they must be gone before the object is.
  CancelTimers();
  if (popup_) gtk_widget_destroy(popup_);
}

void ToolTip::SetText(const std::string& text) {
  text_ = text;
  // The label exists only after the first show; until then the text is applied when it is built.
  if (label_) gtk_label_set_text(GTK_LABEL(label_), text_.c_str());
}

void ToolTip::Activate(bool active) {
  active_ = active;
  if (!active_) Hide();
}

void ToolTip::OnPointerEnter() {
  // Each entry restarts the delay and takes down a tooltip already shown.
  Hide();
  if (!active_ || text_.empty()) return;
  showSource_ = g_timeout_add(delayMs_, &ToolTip::ShowNow, this);
}

void ToolTip::CancelTimers() {
  if (showSource_) g_source_remove(showSource_);
  if (hideSource_) g_source_remove(hideSource_);
  showSource_ = hideSource_ = 0;
}

void ToolTip::Hide() {
  CancelTimers();
  if (popup_) gtk_widget_hide(popup_);
}

gboolean ToolTip::ShowNow(gpointer self) {
  auto* tip = static_cast<ToolTip*>(self);
  // Cleared before returning G_SOURCE_REMOVE, so a later CancelTimers does not remove an ended
  // source.
  tip->showSource_ = 0;
  if (!tip->popup_) {
    tip->popup_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(tip->popup_), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    gtk_style_context_add_class(gtk_widget_get_style_context(tip->popup_), GTK_STYLE_CLASS_TOOLTIP);
    tip->label_ = gtk_label_new(tip->text_.c_str());
    gtk_widget_set_margin_start(tip->label_, 6);
    gtk_widget_set_margin_end(tip->label_, 6);
    gtk_widget_set_margin_top(tip->label_, 3);
    gtk_widget_set_margin_bottom(tip->label_, 3);
    gtk_container_add(GTK_CONTAINER(tip->popup_), tip->label_);
    gtk_widget_show(tip->label_);
  }
  // Below the pointer, like a system tooltip, and whole on the screen: left
  // of the pointer near the right edge, above it near the bottom.
  int x = 0, y = 0;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  GtkRequisition size{};
  gtk_widget_get_preferred_size(tip->popup_, nullptr, &size);
  const Rect area = GetWorkAreaAt(x, y);
  // Example: pointer at (1900, 1070), size 120x24, work area bottom 1080. The bottom would be
  // 1114, so the top becomes 1070-4-24 = 1042. KeepInside then shifts it left of the area's right
  // edge.
  Rect place = Rect::FromSize(x + 2, y + 20, size.width, size.height);
  if (place.bottom > area.bottom)
    place = Rect::FromSize(place.left, y - 4 - size.height, size.width, size.height);
  place = KeepInside(place, area);
  gtk_window_move(GTK_WINDOW(tip->popup_), place.left, place.top);
  gtk_widget_show(tip->popup_);
  // With the default 500 ms the popup hides after 5000 ms.
  tip->hideSource_ = g_timeout_add(tip->delayMs_ * 10, &ToolTip::HideNow, tip);
  return G_SOURCE_REMOVE;
}

gboolean ToolTip::HideNow(gpointer self) {
  auto* tip = static_cast<ToolTip*>(self);
  tip->hideSource_ = 0;
  if (tip->popup_) gtk_widget_hide(tip->popup_);
  return G_SOURCE_REMOVE;
}

}  // namespace platform
