#pragma once
// The base of every launcher window (the counterpart of a class-library
// window): one GtkWindow, toplevel or popup, with a GtkFixed as client area so
// that children sit at pixel positions. Input, close requests and timers all
// arrive as messages (id, wParam, lParam) through WindowProc, which looks them
// up in the window's MessageMap and falls back to DefWindowProc.
//
// Threads: a Window lives on the UI thread. Other threads reach it only
// through a WindowRef (Ref()), whose PostMessage and SendMessage are safe from
// anywhere.
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/MessageMap.h"
#include "platform/Rect.h"
#include "platform/TimerSet.h"
#include "platform/WindowMessages.h"
#include "platform/WindowRef.h"

namespace platform {

enum class WindowKind {
  Toplevel,  // managed by the window manager (taskbar, focus, keyboard)
  Popup,     // override-redirect: no frame, no focus, above others
};

struct WindowStyle {
  WindowKind kind = WindowKind::Toplevel;
  bool decorated = false;
  bool skipTaskbar = false;
  bool acceptFocus = true;
  int width = 0;
  int height = 0;
  std::string title;
};

// wParam of WM_SIZE, as window-state changes report them.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

class Window {
 public:
  explicit Window(Window* owner = nullptr);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Builds the native window (hidden). False if one exists already.
  bool CreateNativeWindow(const WindowStyle& style);
  void DestroyWindow();
  bool HasWindow() const { return window_ != nullptr; }
  GtkWindow* GetGtkWindow() const { return window_; }
  GtkWidget* GetWidget() const { return GTK_WIDGET(window_); }
  // The client layout that children are put into at pixel positions.
  GtkFixed* GetClientLayout() const { return client_; }
  // Puts a child widget into the client layout at (x, y), w x h.
  void PlaceChild(GtkWidget* child, int x, int y, int width, int height);

  Window* GetOwner() const { return owner_; }
  void SetOwner(Window* owner) { owner_ = owner; }

  // Messages. On the UI thread SendMessage is a direct call of WindowProc;
  // from a worker it blocks until the UI thread has run it. PostMessage
  // queues the message to the UI thread from any thread; it is dropped if
  // the window is gone by the time it would run.
  LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
  bool PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
  WindowRef Ref() const { return WindowRef(life_); }
  MessageMap& Messages() { return messages_; }

  // Timers arrive as WM_TIMER with the id in wParam.
  void SetTimer(unsigned id, unsigned intervalMs) { timers_.Set(id, intervalMs); }
  void KillTimer(unsigned id) { timers_.Kill(id); }
  bool HasTimer(unsigned id) const { return timers_.Has(id); }

  // Hiding keeps the window's place: shown again, it comes back where it
  // was, and the windows it owns come back above it.
  void ShowWindow(bool show);
  bool IsWindowVisible() const;
  void Present();
  // Puts the window above its siblings without activating it.
  void Raise();
  // A disabled window gets no pointer or key input and no close request (a
  // modal dialog disables its owner while it runs). Calls nest: each
  // EnableWindow(false) needs its EnableWindow(true).
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const { return disabledCount_ == 0; }
  // The launcher window behind a GtkWindow; null for any other window.
  static Window* FromGtkWindow(GtkWindow* window);
  void Invalidate();
  void InvalidateRect(const Rect& rect);
  void SetWindowText(const std::string& text);

  // Geometry, in root-window pixels for the window and client pixels inside.
  void MoveWindow(int x, int y, int width, int height);
  // The window goes where it is put, as a window the player placed would:
  // the window manager is told the place is deliberate, so it does not push
  // the window into the work area.
  void SetWindowPos(int x, int y);
  void SetWindowSize(int width, int height);
  // Keeps the window at exactly this size (minimum = maximum). Unlike a
  // non-resizable GTK window, whose size follows what its content asks for.
  void SetFixedSize(int width, int height);
  Rect GetWindowRect() const;
  Rect GetClientRect() const;
  // Centres over the owner when it is visible, else on the work area.
  void CenterWindow();

  bool IsActive() const { return window_ && gtk_window_is_active(window_); }
  void SetIcon(GdkPixbuf* icon) {
    if (window_) gtk_window_set_icon(window_, icon);
  }
  bool IsZoomed() const;
  bool IsIconic() const;

  // A press on a caption: the window manager moves the window with the
  // pointer once it moves with the left button held (at once when a child,
  // a web page, took the press). Uses the press being handled, or for a
  // posted press the pointer's place while the button is still down.
  void BeginMoveDrag();

  // Layered-window counterparts: the outline follows the image's pixels that
  // are not the key colour; the whole window is drawn at `opacity` (0..1,
  // visible where a compositor runs). Both may be set before the window is
  // realized: they reach the X window once it exists.
  void SetColorKeyShape(cairo_surface_t* image);
  void SetOpacity(double opacity);

  // Paints the client area onto `cr` as the window would (tests, gallery).
  void PaintClient(cairo_t* cr) { OnPaint(cr); }

  // The message entry point. Public so that tests and WindowRef can reach it.
  virtual LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam);

 protected:
  // Default handling of what the message map leaves unhandled.
  virtual LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam);
  // Client-area painting, below the children.
  virtual void OnPaint(cairo_t* /*cr*/) {}
  // HTCAPTION for a point makes a left press there drag the window.
  virtual int OnNcHitTest(int /*x*/, int /*y*/) { return HTCLIENT; }
  // Key presses go to PreTranslateKey, then to the focused child (a web view,
  // an entry), then to OnUnhandledKey, and last to the window's own key
  // bindings (Tab moves the focus). The first that returns true takes it.
  virtual bool PreTranslateKey(const GdkEventKey& /*event*/) { return false; }
  virtual bool OnUnhandledKey(const GdkEventKey& /*event*/) { return false; }
  // WM_CLOSE default: destroys the window.
  virtual void OnClose() { DestroyWindow(); }
  // Called once the native window is gone (before children are cleaned up).
  virtual void OnNativeWindowDestroyed() {}
  // True once SetWindowPos/MoveWindow placed the window since it was made.
  bool WasPositioned() const { return positioned_; }

 private:
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnButtonEvent(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnMotionEvent(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnCrossingEvent(GtkWidget*, GdkEventCrossing* event, gpointer self);
  static gboolean OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self);
  static void OnRealize(GtkWidget*, gpointer self);
  static gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean OnFocusEvent(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static void OnDestroy(GtkWidget*, gpointer self);
  void ClientPoint(double rootX, double rootY, int* x, int* y) const;
  // Whether a left press completes a double click (and starts none itself).
  bool IsSecondClick(const GdkEventButton& press);
  void ApplyOpacity();
  void ApplyGeometryHints();
  void KeepOwnedWindowsAbove();

  Window* owner_;
  GtkWindow* window_ = nullptr;
  GtkFixed* client_ = nullptr;
  bool positioned_ = false;
  // A caption press waiting for the pointer to move with the button held.
  struct PendingMove {
    bool armed = false;
    int button = 1;
    int rootX = 0, rootY = 0;
  };
  PendingMove pendingMove_;
  struct FirstClick {
    bool valid = false;
    guint32 time = 0;
    double rootX = 0, rootY = 0;
  };
  FirstClick firstClick_;
  struct ButtonEventId {
    const GdkEventButton* event = nullptr;
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    guint button = 0;
    bool operator==(const ButtonEventId&) const = default;
  };
  ButtonEventId lastButtonEvent_;
  int disabledCount_ = 0;
  int fixedWidth_ = 0, fixedHeight_ = 0;
  double opacity_ = 1.0;
  bool hiddenPlaceKept_ = false;  // hidden after it was shown: show it at hiddenX_, hiddenY_
  int hiddenX_ = 0, hiddenY_ = 0;
  MessageMap messages_;
  TimerSet timers_;
  std::shared_ptr<WindowLife> life_;
};

}  // namespace platform
