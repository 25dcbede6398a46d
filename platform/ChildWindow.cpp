/*
 * Hosts a self-drawn control as a GtkDrawingArea placed in a parent Window. CreateChild makes the
 * widget and connects its draw, crossing, motion, button and destroy signals to static callbacks.
 * These callbacks get the object as user data and forward to the virtual handlers. widget_ is
 * cleared only in Destroyed, which runs whether DestroyChild or the parent's window takes the
 * widget down.
 */
#include "platform/ChildWindow.h"

namespace platform {

ChildWindow::~ChildWindow() {
  DestroyChild();
}

bool ChildWindow::CreateChild(Window* parent, unsigned id, const Rect& rect, bool visible) {
  if (!parent || !parent->HasWindow()) return false;
  // Any existing widget is destroyed first, so calling CreateChild again replaces it rather than
  // leaving two.
  DestroyChild();
  parent_ = parent;
  id_ = id;
  rect_ = rect;
  widget_ = gtk_drawing_area_new();
  gtk_widget_set_can_focus(widget_, FALSE);
  // A drawing area gets no pointer events unless these masks are added.
  gtk_widget_add_events(widget_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(widget_, "draw", G_CALLBACK(&ChildWindow::Draw), this);
  g_signal_connect(widget_, "enter-notify-event", G_CALLBACK(&ChildWindow::Crossing), this);
  g_signal_connect(widget_, "leave-notify-event", G_CALLBACK(&ChildWindow::Crossing), this);
  g_signal_connect(widget_, "motion-notify-event", G_CALLBACK(&ChildWindow::Motion), this);
  g_signal_connect(widget_, "button-press-event", G_CALLBACK(&ChildWindow::Button), this);
  g_signal_connect(widget_, "button-release-event", G_CALLBACK(&ChildWindow::Button), this);
  g_signal_connect(widget_, "destroy", G_CALLBACK(&ChildWindow::Destroyed), this);
  parent->PlaceChild(widget_, rect.left, rect.top, rect.Width(), rect.Height());
  if (visible) gtk_widget_show(widget_);
  return true;
}

void ChildWindow::DestroyChild() {
  if (widget_) gtk_widget_destroy(widget_);  // Destroyed() clears the pointer
}

void ChildWindow::Destroyed(GtkWidget* widget, gpointer self) {
  auto* child = static_cast<ChildWindow*>(self);
  // Once the widget is destroyed, no further signal reaches this object through it.
  g_signal_handlers_disconnect_by_data(widget, self);
  // The check keeps a destroy of any other widget from clearing the current pointer.
  if (child->widget_ == widget) child->widget_ = nullptr;
}

void ChildWindow::SetWindowPos(int x, int y, int width, int height) {
  rect_ = Rect::FromSize(x, y, width, height);
  if (widget_ && parent_) parent_->PlaceChild(widget_, x, y, width, height);
}

void ChildWindow::ShowWindow(bool show) {
  if (!widget_) return;
  if (show) {
    gtk_widget_show(widget_);
  } else {
    gtk_widget_hide(widget_);
  }
}

void ChildWindow::Invalidate() {
  if (widget_) gtk_widget_queue_draw(widget_);
}

gboolean ChildWindow::Draw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<ChildWindow*>(self)->OnDraw(cr);
  // TRUE ends the draw emission here.
  return TRUE;
}

gboolean ChildWindow::Crossing(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  auto* child = static_cast<ChildWindow*>(self);
  if (event->type == GDK_ENTER_NOTIFY) {
    child->OnPointerEnter();
  } else {
    child->OnPointerLeave();
  }
  // FALSE lets the crossing event go on to other handlers.
  return FALSE;
}

gboolean ChildWindow::Motion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  static_cast<ChildWindow*>(self)->OnPointerMove(static_cast<int>(event->x), static_cast<int>(event->y));
  return TRUE;
}

gboolean ChildWindow::Button(GtkWidget*, GdkEventButton* event, gpointer self) {
  // Other buttons are swallowed too, without calling any handler.
  if (event->button != 1) return TRUE;
  auto* child = static_cast<ChildWindow*>(self);
  const int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  // A double click arrives as press, release, press, double-press, release:
  // the second plain press is the second click; the double-press is dropped.
  if (event->type == GDK_BUTTON_PRESS) {
    child->OnLButtonDown(x, y);
  } else if (event->type == GDK_BUTTON_RELEASE) {
    child->OnLButtonUp(x, y);
  }
  // Handled here, so a press on a control never drags its window.
  return TRUE;
}

}  // namespace platform
