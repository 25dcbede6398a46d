#pragma once
// A self-drawn child control in a Window's client area: a GtkDrawingArea at a
// pixel position with its own pointer events. The skinned buttons derive from
// it. The widget belongs to the parent's native window and goes away with it;
// the C++ object may outlive it and can be created again.
#include <gtk/gtk.h>

#include "platform/Rect.h"
#include "platform/Window.h"

namespace platform {

class ChildWindow {
 public:
  ChildWindow() = default;
  virtual ~ChildWindow();
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;

  // Makes the widget in `parent`'s client area (the parent's native window
  // must exist), hidden unless `visible`. False when there is no parent window.
  bool CreateChild(Window* parent, unsigned id, const Rect& rect, bool visible);
  void DestroyChild();
  bool HasWidget() const { return widget_ != nullptr; }
  GtkWidget* GetWidget() const { return widget_; }
  Window* GetParent() const { return parent_; }
  unsigned GetDlgCtrlID() const { return id_; }

  void SetWindowPos(int x, int y, int width, int height);
  // Position and size in the parent's client coordinates.
  const Rect& GetRect() const { return rect_; }
  void ShowWindow(bool show);
  bool IsWindowVisible() const { return widget_ && gtk_widget_get_visible(widget_); }
  void Invalidate();

 protected:
  virtual void OnDraw(cairo_t* /*cr*/) {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerLeave() {}
  virtual void OnPointerMove(int /*x*/, int /*y*/) {}
  // Left button; `x`, `y` in the control's own coordinates.
  virtual void OnLButtonDown(int /*x*/, int /*y*/) {}
  virtual void OnLButtonUp(int /*x*/, int /*y*/) {}

 private:
  static gboolean Draw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean Crossing(GtkWidget*, GdkEventCrossing* event, gpointer self);
  static gboolean Motion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean Button(GtkWidget*, GdkEventButton* event, gpointer self);
  static void Destroyed(GtkWidget*, gpointer self);

  Window* parent_ = nullptr;
  unsigned id_ = 0;
  GtkWidget* widget_ = nullptr;
  Rect rect_;
};

}  // namespace platform
