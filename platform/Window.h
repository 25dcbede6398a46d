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

  void ShowWindow(bool show);
  bool IsWindowVisible() const;
  void Present();
  void Invalidate();
  void InvalidateRect(const Rect& rect);
  void SetWindowText(const std::string& text);

  // Geometry, in root-window pixels for the window and client pixels inside.
  void MoveWindow(int x, int y, int width, int height);
  void SetWindowPos(int x, int y);
  void SetWindowSize(int width, int height);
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

  // Starts a window-manager move with the pointer, as a press on a caption
  // does; uses the event being handled (a button press).
  void BeginMoveDrag();

  // Layered-window counterparts: the outline follows the image's pixels that
  // are not the key colour; the whole window is drawn at `opacity` (0..1,
  // visible where a compositor runs).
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
  // Sees every key press before the focused child; true consumes it.
  virtual bool PreTranslateKey(const GdkEventKey& /*event*/) { return false; }
  // Sees a key press that neither PreTranslateKey nor the focused child (a
  // web view, an entry) took; true consumes it.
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
  static gboolean OnKeyPressAfter(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean OnFocusEvent(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static void OnDestroy(GtkWidget*, gpointer self);
  void ClientPoint(double rootX, double rootY, int* x, int* y) const;

  Window* owner_;
  GtkWindow* window_ = nullptr;
  GtkFixed* client_ = nullptr;
  bool positioned_ = false;
  MessageMap messages_;
  TimerSet timers_;
  std::shared_ptr<WindowLife> life_;
};

}  // namespace platform
