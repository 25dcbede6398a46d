#pragma once
// A tooltip for one control with its own delays (the counterpart of a tooltip
// control with an automatic delay): it appears `delay` ms after the pointer
// came to rest on the widget, disappears after ten times that, and at once
// when the pointer leaves or presses. GTK's own tooltips have fixed delays,
// which the skinned buttons cannot use.
#include <gtk/gtk.h>

#include <string>

namespace platform {

class ToolTip {
 public:
  ToolTip() = default;
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  void SetText(const std::string& text);
  const std::string& GetText() const { return text_; }
  // Initial delay `ms`, shown for 10 x `ms`.
  void SetAutomaticDelay(unsigned ms) { delayMs_ = ms; }
  unsigned GetInitialDelay() const { return delayMs_; }
  void Activate(bool active);
  bool IsActive() const { return active_; }

  // Pointer events of the tool, relayed by its owner.
  void OnPointerEnter();
  void OnPointerLeave() { Hide(); }
  void OnButtonPress() { Hide(); }

  bool IsShowing() const { return popup_ && gtk_widget_get_visible(popup_); }
  void Hide();

 private:
  static gboolean ShowNow(gpointer self);
  static gboolean HideNow(gpointer self);
  void CancelTimers();

  std::string text_;
  unsigned delayMs_ = 500;
  bool active_ = true;
  GtkWidget* popup_ = nullptr;
  GtkWidget* label_ = nullptr;
  guint showSource_ = 0;
  guint hideSource_ = 0;
};

}  // namespace platform
