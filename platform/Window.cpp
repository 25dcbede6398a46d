#include "platform/Window.h"

#include <cmath>

#include "platform/ColorKeyShape.h"
#include "platform/Screen.h"
#include "platform/UiThread.h"

namespace platform {

namespace {

constexpr const char* kWindowKey = "mrln-window";

bool IsInputEvent(GdkEventType type) {
  switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_DELETE:
      return true;
    default:
      return false;
  }
}

// Every event passes here before GTK delivers it: input meant for a disabled
// window of ours (anywhere inside it) is dropped, as the system does for a
// disabled window. GTK's own grabs would do more: they send the input of every
// other window of the process to the modal one.
void InputGate(GdkEvent* event, gpointer) {
  if (IsInputEvent(event->type) && event->any.window) {
    gpointer widget = nullptr;
    gdk_window_get_user_data(gdk_window_get_toplevel(event->any.window), &widget);
    const Window* target =
        widget && GTK_IS_WINDOW(widget) ? Window::FromGtkWindow(GTK_WINDOW(widget)) : nullptr;
    if (target && !target->IsWindowEnabled()) return;
  }
  gtk_main_do_event(event);
}

void InstallInputGate() {
  static const bool installed = [] {
    gdk_event_handler_set(&InputGate, nullptr, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace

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
  InstallInputGate();
  GtkWidget* w = gtk_window_new(style.kind == WindowKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  window_ = GTK_WINDOW(w);
  g_object_set_data(G_OBJECT(w), kWindowKey, this);
  positioned_ = false;
  hiddenPlaceKept_ = false;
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
  g_signal_connect_after(w, "realize", G_CALLBACK(&Window::OnRealize), this);
  g_signal_connect(w, "window-state-event", G_CALLBACK(&Window::OnWindowStateEvent), this);
  g_signal_connect(w, "focus-in-event", G_CALLBACK(&Window::OnFocusEvent), this);
  g_signal_connect(w, "focus-out-event", G_CALLBACK(&Window::OnFocusEvent), this);
  g_signal_connect(w, "destroy", G_CALLBACK(&Window::OnDestroy), this);
  // Painting hooks the fixed layout, so it runs after the window's own
  // background and before the children are drawn over it.
  g_signal_connect(client_, "draw", G_CALLBACK(&Window::OnDraw), this);
  if (fixedWidth_ > 0) ApplyGeometryHints();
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
  g_object_set_data(G_OBJECT(widget), kWindowKey, nullptr);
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
  GtkWidget* widget = GetWidget();
  if (show == static_cast<bool>(gtk_widget_get_visible(widget))) return;
  if (show) {
    // A window the window manager forgot while it was hidden would be placed
    // anew: ask for the place it had.
    if (hiddenPlaceKept_) gtk_window_move(window_, hiddenX_, hiddenY_);
    hiddenPlaceKept_ = false;
    gtk_widget_show(widget);
    KeepOwnedWindowsAbove();
    return;
  }
  GdkWindow* gdk = gtk_widget_get_window(widget);
  constexpr auto kPlacedByTheManager =
      GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED;
  if (gtk_widget_get_mapped(widget) && gdk && !(gdk_window_get_state(gdk) & kPlacedByTheManager)) {
    gtk_window_get_position(window_, &hiddenX_, &hiddenY_);
    hiddenPlaceKept_ = true;
  }
  gtk_widget_hide(widget);
}

void Window::KeepOwnedWindowsAbove() {
  GdkWindow* mine = gtk_widget_get_window(GetWidget());
  if (!mine) return;
  GList* all = gtk_window_list_toplevels();
  for (GList* it = all; it; it = it->next) {
    GtkWidget* other = GTK_WIDGET(it->data);
    if (gtk_window_get_transient_for(GTK_WINDOW(other)) != window_ || !gtk_widget_get_mapped(other)) continue;
    GdkWindow* gdk = gtk_widget_get_window(other);
    // Owned windows stay above their owner. The window manager dropped the
    // link while the owner was unmapped; it learns it again from the hint.
    gdk_window_set_transient_for(gdk, mine);
    gdk_window_raise(gdk);
  }
  g_list_free(all);
}

bool Window::IsWindowVisible() const {
  return window_ && gtk_widget_get_visible(GetWidget());
}

void Window::Present() {
  if (window_) gtk_window_present(window_);
}

void Window::Raise() {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(GetWidget()) : nullptr;
  if (gdk) gdk_window_raise(gdk);
}

void Window::EnableWindow(bool enable) {
  if (enable) {
    if (disabledCount_ > 0) --disabledCount_;
  } else {
    ++disabledCount_;
  }
}

Window* Window::FromGtkWindow(GtkWindow* window) {
  return window ? static_cast<Window*>(g_object_get_data(G_OBJECT(window), kWindowKey)) : nullptr;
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
  const bool first = !positioned_;
  positioned_ = true;
  if (first) ApplyGeometryHints();
  gtk_window_move(window_, x, y);
}

void Window::SetFixedSize(int width, int height) {
  fixedWidth_ = width;
  fixedHeight_ = height;
  ApplyGeometryHints();
}

void Window::ApplyGeometryHints() {
  if (!window_) return;
  GdkGeometry geometry{};
  int mask = 0;
  if (fixedWidth_ > 0 && fixedHeight_ > 0) {
    geometry.min_width = geometry.max_width = fixedWidth_;
    geometry.min_height = geometry.max_height = fixedHeight_;
    mask |= GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
  }
  // A position the program gives is only a suggestion to the window manager,
  // which may move the window into the work area; a position the user gave
  // is kept.
  if (positioned_) mask |= GDK_HINT_USER_POS;
  gtk_window_set_geometry_hints(window_, nullptr, &geometry, static_cast<GdkWindowHints>(mask));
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
  const bool fromPress = event && (event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS);
  if (fromPress && gtk_get_event_widget(event) != GetWidget()) {
    // A press a child took (a web page): the pointer's motion goes to the
    // child from here on, so the window manager takes over at once.
    gtk_window_begin_move_drag(window_, static_cast<int>(event->button.button),
                               static_cast<int>(event->button.x_root), static_cast<int>(event->button.y_root),
                               event->button.time);
    gdk_event_free(event);
    return;
  }
  pendingMove_ = {};
  if (fromPress) {
    pendingMove_ = {true, static_cast<int>(event->button.button), static_cast<int>(event->button.x_root),
                    static_cast<int>(event->button.y_root)};
  } else {
    // A posted caption press uses where the pointer is now, and only while
    // the left button is still down.
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(GetWidget())));
    GdkModifierType state{};
    gdk_device_get_state(pointer, gdk_get_default_root_window(), nullptr, &state);
    if (state & GDK_BUTTON1_MASK) {
      pendingMove_.armed = true;
      pendingMove_.button = 1;
      gdk_device_get_position(pointer, nullptr, &pendingMove_.rootX, &pendingMove_.rootY);
    }
  }
  if (event) gdk_event_free(event);
}

void Window::SetColorKeyShape(cairo_surface_t* image) {
  if (!window_) return;
  CairoRegionPtr region = ColorKeyRegion(image, kColorKeyGreen);
  gtk_widget_shape_combine_region(GetWidget(), region.get());
}

void Window::SetOpacity(double opacity) {
  opacity_ = opacity;
  ApplyOpacity();
}

void Window::ApplyOpacity() {
  // The window manager's opacity property lives on the X window, so it can
  // only be set once that exists; realizing sets it again.
  GdkWindow* gdk = window_ ? gtk_widget_get_window(GetWidget()) : nullptr;
  if (gdk) gdk_window_set_opacity(gdk, opacity_);
}

void Window::OnRealize(GtkWidget*, gpointer self) {
  auto* window = static_cast<Window*>(self);
  if (window->opacity_ < 1.0) window->ApplyOpacity();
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
  // GTK hands a press on the window's own background to the window twice
  // (once as the topmost widget, once on the way up); it is one press.
  const ButtonEventId id{event, event->type, event->time, event->button};
  if (id == window->lastButtonEvent_) return FALSE;
  window->lastButtonEvent_ = id;
  int x = 0, y = 0;
  window->ClientPoint(event->x_root, event->y_root, &x, &y);
  const LPARAM point = MakePointLParam(x, y);
  // A second press soon after and near the first is a double click:
  // WM_LBUTTONDBLCLK after its WM_LBUTTONDOWN. Counted here rather than
  // taken from GTK, which makes a third press a triple click and so loses
  // the next double click.
  if (event->type == GDK_BUTTON_PRESS && event->button == 1) {
    const bool second = window->IsSecondClick(*event);
    if (window->OnNcHitTest(x, y) == HTCAPTION) {
      window->BeginMoveDrag();
      return TRUE;
    }
    window->WindowProc(WM_LBUTTONDOWN, 0, point);
    if (second) window->WindowProc(WM_LBUTTONDBLCLK, 0, point);
  } else if (event->type == GDK_BUTTON_RELEASE && event->button == 1) {
    window->pendingMove_ = {};  // a press without a drag moves nothing
    window->WindowProc(WM_LBUTTONUP, 0, point);
  } else if (event->type == GDK_BUTTON_PRESS && event->button == 3) {
    window->WindowProc(WM_RBUTTONDOWN, 0, point);
  } else if (event->type == GDK_BUTTON_RELEASE && event->button == 3) {
    window->WindowProc(WM_RBUTTONUP, 0, point);
  }
  return FALSE;
}

bool Window::IsSecondClick(const GdkEventButton& press) {
  int time = 400, distance = 5;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, "gtk-double-click-distance",
               &distance, nullptr);
  const FirstClick before = firstClick_;
  const bool second = before.valid && press.time - before.time <= static_cast<guint32>(time) &&
                      std::abs(press.x_root - before.rootX) <= distance &&
                      std::abs(press.y_root - before.rootY) <= distance;
  firstClick_ = second ? FirstClick{} : FirstClick{true, press.time, press.x_root, press.y_root};
  return second;
}

gboolean Window::OnMotionEvent(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* window = static_cast<Window*>(self);
  const PendingMove move = window->pendingMove_;
  if (move.armed) {
    window->pendingMove_ = {};
    // Started only now, with the button still down: a move started after the
    // release would make the window manager keep the pointer until the next
    // click and swallow it. The window first follows the pointer's way since
    // the press, then the window manager moves it from here.
    GdkWindow* gdk = gtk_widget_get_window(window->GetWidget());
    if ((event->state & GDK_BUTTON1_MASK) && gdk) {
      const int rootX = static_cast<int>(event->x_root), rootY = static_cast<int>(event->y_root);
      if (rootX != move.rootX || rootY != move.rootY) {
        int left = 0, top = 0;
        gdk_window_get_origin(gdk, &left, &top);
        gdk_window_move(gdk, left + rootX - move.rootX, top + rootY - move.rootY);
      }
      gtk_window_begin_move_drag(window->window_, move.button, rootX, rootY, event->time);
      return TRUE;
    }
  }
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
  // GtkWindow's own order (mnemonics and accelerators, the focused child, the
  // key bindings) with this window's two steps added. Done here in full:
  // GTK's binding for Return ("activate-default") would take Enter before
  // OnUnhandledKey saw it, and letting GTK offer the key to the focused child
  // a second time would send it to a web page twice.
  auto* window = static_cast<Window*>(self);
  const std::shared_ptr<WindowLife> life = window->life_;
  auto alive = [&] { return life->window != nullptr && window->window_ != nullptr; };
  if (window->PreTranslateKey(*event) || !alive()) return TRUE;
  GtkWindow* gtk = window->window_;
  if (gtk_window_activate_key(gtk, event) || !alive()) return TRUE;
  if (gtk_window_propagate_key_event(gtk, event) || !alive()) return TRUE;
  if (window->OnUnhandledKey(*event) || !alive()) return TRUE;
  gtk_bindings_activate_event(G_OBJECT(gtk), event);
  return TRUE;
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
