#include "platform/Window.h"

#include "platform/ColorKeyShape.h"
#include "platform/Screen.h"
#include "platform/UiThread.h"

namespace platform {

Window::Window(Window* owner)
    : owner_(owner),
      timers_([this](unsigned id) { WindowProc(WM_TIMER, id, 0); }),
      life_(std::make_shared<WindowLife>(WindowLife{this})) {
  MarkUiThread();
}

Window::~Window() {
  // Refs see the window gone from here on; queued posts are dropped.
  life_->window = nullptr;
  timers_.KillAll();
  DestroyWindow();
}

bool Window::CreateNativeWindow(const WindowStyle& style) {
  if (window_) return false;
  GtkWidget* w = gtk_window_new(style.kind == WindowKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  window_ = GTK_WINDOW(w);
  positioned_ = false;
  gtk_window_set_decorated(window_, style.decorated);
  gtk_window_set_skip_taskbar_hint(window_, style.skipTaskbar);
  gtk_window_set_accept_focus(window_, style.acceptFocus);
  if (!style.title.empty()) gtk_window_set_title(window_, style.title.c_str());
  if (style.width > 0 && style.height > 0) gtk_window_set_default_size(window_, style.width, style.height);
  if (owner_ && owner_->window_) gtk_window_set_transient_for(window_, owner_->window_);

  client_ = GTK_FIXED(gtk_fixed_new());
  gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(client_));
  gtk_widget_show(GTK_WIDGET(client_));

  gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                               GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                               GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
  g_signal_connect(w, "delete-event", G_CALLBACK(&Window::OnDeleteEvent), this);
  g_signal_connect(w, "button-press-event", G_CALLBACK(&Window::OnButtonEvent), this);
  g_signal_connect(w, "button-release-event", G_CALLBACK(&Window::OnButtonEvent), this);
  g_signal_connect(w, "motion-notify-event", G_CALLBACK(&Window::OnMotionEvent), this);
  g_signal_connect(w, "leave-notify-event", G_CALLBACK(&Window::OnCrossingEvent), this);
  g_signal_connect(w, "key-press-event", G_CALLBACK(&Window::OnKeyPressEvent), this);
  // Runs after GTK offered the key to the focused child and found no taker.
  g_signal_connect_after(w, "key-press-event", G_CALLBACK(&Window::OnKeyPressAfter), this);
  g_signal_connect(w, "window-state-event", G_CALLBACK(&Window::OnWindowStateEvent), this);
  g_signal_connect(w, "focus-in-event", G_CALLBACK(&Window::OnFocusEvent), this);
  g_signal_connect(w, "focus-out-event", G_CALLBACK(&Window::OnFocusEvent), this);
  g_signal_connect(w, "destroy", G_CALLBACK(&Window::OnDestroy), this);
  // Painting hooks the fixed layout, so it runs after the window's own
  // background and before the children are drawn over it.
  g_signal_connect(client_, "draw", G_CALLBACK(&Window::OnDraw), this);
  return true;
}

void Window::DestroyWindow() {
  if (!window_) return;
  GtkWidget* w = GTK_WIDGET(window_);
  // OnDestroy clears the pointers and tells the subclass.
  gtk_widget_destroy(w);
}

void Window::OnDestroy(GtkWidget* widget, gpointer self) {
  auto* window = static_cast<Window*>(self);
  if (GTK_WIDGET(window->window_) != widget) return;
  g_signal_handlers_disconnect_by_data(widget, self);
  if (window->client_) g_signal_handlers_disconnect_by_data(window->client_, self);
  window->window_ = nullptr;
  window->client_ = nullptr;
  window->OnNativeWindowDestroyed();
}

void Window::PlaceChild(GtkWidget* child, int x, int y, int width, int height) {
  if (!client_) return;
  if (gtk_widget_get_parent(child) == GTK_WIDGET(client_)) {
    gtk_fixed_move(client_, child, x, y);
  } else {
    gtk_fixed_put(client_, child, x, y);
  }
  gtk_widget_set_size_request(child, width, height);
}

LRESULT Window::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
  if (IsUiThread()) return WindowProc(message, wParam, lParam);
  return Ref().SendMessage(message, wParam, lParam);
}

bool Window::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
  return Ref().PostMessage(message, wParam, lParam);
}

LRESULT Window::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
  if (auto handled = messages_.Dispatch(message, wParam, lParam)) return *handled;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT Window::DefWindowProc(unsigned message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_SYSCOMMAND:
      if (!window_) return 0;
      switch (wParam & 0xFFF0u) {
        case SC_CLOSE:
          return WindowProc(WM_CLOSE, 0, 0);
        case SC_MOVE:
          BeginMoveDrag();
          return 0;
        case SC_MINIMIZE:
          gtk_window_iconify(window_);
          return 0;
        case SC_MAXIMIZE:
          gtk_window_maximize(window_);
          return 0;
        case SC_RESTORE:
          if (IsIconic()) {
            gtk_window_deiconify(window_);
          } else {
            gtk_window_unmaximize(window_);
          }
          return 0;
      }
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_NCLBUTTONDOWN:
      // A press on the caption, real or posted: the window manager moves it.
      if (static_cast<int>(wParam) == HTCAPTION) BeginMoveDrag();
      return 0;
  }
  return 0;
}

void Window::ShowWindow(bool show) {
  if (!window_) return;
  if (show) {
    gtk_widget_show(GetWidget());
  } else {
    gtk_widget_hide(GetWidget());
  }
}

bool Window::IsWindowVisible() const {
  return window_ && gtk_widget_get_visible(GetWidget());
}

void Window::Present() {
  if (window_) gtk_window_present(window_);
}

void Window::Invalidate() {
  if (window_) gtk_widget_queue_draw(GetWidget());
}

void Window::InvalidateRect(const Rect& rect) {
  if (window_) gtk_widget_queue_draw_area(GetWidget(), rect.left, rect.top, rect.Width(), rect.Height());
}

void Window::SetWindowText(const std::string& text) {
  if (window_) gtk_window_set_title(window_, text.c_str());
}

void Window::MoveWindow(int x, int y, int width, int height) {
  SetWindowPos(x, y);
  SetWindowSize(width, height);
}

void Window::SetWindowPos(int x, int y) {
  if (!window_) return;
  gtk_window_move(window_, x, y);
  positioned_ = true;
}

void Window::SetWindowSize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  // The default size covers a window that is not shown yet, resize one that is.
  gtk_window_set_default_size(window_, width, height);
  gtk_window_resize(window_, width, height);
}

Rect Window::GetWindowRect() const {
  if (!window_) return {};
  int x = 0, y = 0, w = 0, h = 0;
  gtk_window_get_position(window_, &x, &y);
  gtk_window_get_size(window_, &w, &h);
  return Rect::FromSize(x, y, w, h);
}

Rect Window::GetClientRect() const {
  if (!window_) return {};
  int w = 0, h = 0;
  gtk_window_get_size(window_, &w, &h);
  return {0, 0, w, h};
}

void Window::CenterWindow() {
  if (!window_) return;
  const Rect self = GetWindowRect();
  Rect around = GetWorkArea();
  if (owner_ && owner_->IsWindowVisible()) around = owner_->GetWindowRect();
  SetWindowPos(around.left + (around.Width() - self.Width()) / 2,
               around.top + (around.Height() - self.Height()) / 2);
}

bool Window::IsZoomed() const {
  if (!window_) return false;
  GdkWindow* gdk = gtk_widget_get_window(GetWidget());
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED);
}

bool Window::IsIconic() const {
  if (!window_) return false;
  GdkWindow* gdk = gtk_widget_get_window(GetWidget());
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED);
}

void Window::BeginMoveDrag() {
  if (!window_) return;
  GdkEvent* event = gtk_get_current_event();
  int button = 1;
  int rootX = 0, rootY = 0;
  guint32 time = GDK_CURRENT_TIME;
  if (event && (event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS)) {
    button = static_cast<int>(event->button.button);
    rootX = static_cast<int>(event->button.x_root);
    rootY = static_cast<int>(event->button.y_root);
    time = event->button.time;
  } else {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GetWidget()));
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &rootX, &rootY);
  }
  if (event) gdk_event_free(event);
  gtk_window_begin_move_drag(window_, button, rootX, rootY, time);
}

void Window::SetColorKeyShape(cairo_surface_t* image) {
  if (!window_) return;
  CairoRegionPtr region = ColorKeyRegion(image, kColorKeyGreen);
  gtk_widget_shape_combine_region(GetWidget(), region.get());
}

void Window::SetOpacity(double opacity) {
  if (window_) gtk_widget_set_opacity(GetWidget(), opacity);
}

void Window::ClientPoint(double rootX, double rootY, int* x, int* y) const {
  int originX = 0, originY = 0;
  if (GdkWindow* gdk = gtk_widget_get_window(GetWidget())) gdk_window_get_origin(gdk, &originX, &originY);
  *x = static_cast<int>(rootX) - originX;
  *y = static_cast<int>(rootY) - originY;
}

gboolean Window::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  // The close box of the window manager is the system close command; the
  // window decides, GTK never destroys it on its own.
  static_cast<Window*>(self)->WindowProc(WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

gboolean Window::OnButtonEvent(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<Window*>(self);
  int x = 0, y = 0;
  window->ClientPoint(event->x_root, event->y_root, &x, &y);
  const LPARAM point = MakePointLParam(x, y);
  // GTK reports a double click as press, release, press, double-press,
  // release; the double-press becomes WM_LBUTTONDBLCLK after the second
  // WM_LBUTTONDOWN.
  if (event->type == GDK_BUTTON_PRESS && event->button == 1) {
    if (window->OnNcHitTest(x, y) == HTCAPTION) {
      window->BeginMoveDrag();
      return TRUE;
    }
    window->WindowProc(WM_LBUTTONDOWN, 0, point);
  } else if (event->type == GDK_2BUTTON_PRESS && event->button == 1) {
    window->WindowProc(WM_LBUTTONDBLCLK, 0, point);
  } else if (event->type == GDK_BUTTON_RELEASE && event->button == 1) {
    window->WindowProc(WM_LBUTTONUP, 0, point);
  } else if (event->type == GDK_BUTTON_PRESS && event->button == 3) {
    window->WindowProc(WM_RBUTTONDOWN, 0, point);
  } else if (event->type == GDK_BUTTON_RELEASE && event->button == 3) {
    window->WindowProc(WM_RBUTTONUP, 0, point);
  }
  return FALSE;
}

gboolean Window::OnMotionEvent(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* window = static_cast<Window*>(self);
  int x = 0, y = 0;
  window->ClientPoint(event->x_root, event->y_root, &x, &y);
  window->WindowProc(WM_MOUSEMOVE, 0, MakePointLParam(x, y));
  return FALSE;
}

gboolean Window::OnCrossingEvent(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  // Moving onto a child is not leaving the window.
  if (event->detail != GDK_NOTIFY_INFERIOR) static_cast<Window*>(self)->WindowProc(WM_MOUSELEAVE, 0, 0);
  return FALSE;
}

gboolean Window::OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self) {
  return static_cast<Window*>(self)->PreTranslateKey(*event) ? TRUE : FALSE;
}

gboolean Window::OnKeyPressAfter(GtkWidget*, GdkEventKey* event, gpointer self) {
  return static_cast<Window*>(self)->OnUnhandledKey(*event) ? TRUE : FALSE;
}

gboolean Window::OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  constexpr auto kWatched = GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED;
  if (!(event->changed_mask & kWatched)) return FALSE;
  WPARAM kind = SIZE_RESTORED;
  if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
    kind = SIZE_MINIMIZED;
  } else if (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) {
    kind = SIZE_MAXIMIZED;
  }
  static_cast<Window*>(self)->WindowProc(WM_SIZE, kind, 0);
  return FALSE;
}

gboolean Window::OnFocusEvent(GtkWidget*, GdkEventFocus* event, gpointer self) {
  static_cast<Window*>(self)->WindowProc(WM_ACTIVATE, event->in ? 1 : 0, 0);
  return FALSE;
}

gboolean Window::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  cairo_save(cr);
  static_cast<Window*>(self)->OnPaint(cr);
  cairo_restore(cr);
  return FALSE;
}

}  // namespace platform
