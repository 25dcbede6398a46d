#pragma once
// The one way the launcher makes a web view: owns the view (its own
// reference), gives it the session's careful settings and web process,
// the guards (browser/SiteGuard), crash recovery (browser/CrashRecovery) and
// the remembered mute, and tears it all down in order when it goes: crash
// recovery first, then the owner's handlers, then the widget, which also
// stops its page. The login and chat sites (CWebBrowserBase) and the game
// view (CMyHtmlView) each hold one.
//
//   browser::GuardedWebView view_{session};
//   ...
//   browser::GuardedWebView::Options options;
//   options.configureContent = [this](WebKitUserContentManager* m) { ... };  // scripts, channels
//   options.connectFirst = [this](WebKitWebView* v) { ... };  // sees navigations before the guards
//   options.owner = this;  // its handlers come off before the widget goes
//   options.askReload = [this] { return AskThePlayer(); };
//   view_.Make(options);
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "browser/CrashRecovery.h"
#include "core/GLibPtr.h"

namespace browser {

class BrowserSession;

class GuardedWebView {
 public:
  struct Options {
    // Whether the page shows scroll bars (it scrolls by wheel and keys anyway).
    bool scrollBars = true;
    // Runs before the view is made, on its fresh content manager: the place
    // for user scripts and script channels (browser/ScriptChannel).
    std::function<void(WebKitUserContentManager*)> configureContent;
    // Runs on the new view before the guards are put on: handlers connected
    // here see (and may cancel) a navigation first.
    std::function<void(WebKitWebView*)> connectFirst;
    // The data of the owner's handlers on the view, taken off at teardown.
    gpointer owner = nullptr;
    // When the widget is destroyed by its parent (the window closes first),
    // the view is let go at once: Get() is null from then on. Otherwise the
    // dead widget is kept until this object goes.
    bool letGoWhenDestroyed = false;
    // Asked when the page's web process ended too often (CrashRecovery).
    CrashRecovery::AskReload askReload;
  };

  // Makes nothing yet; `session` outlives this object.
  explicit GuardedWebView(BrowserSession& session) : session_(session) {}
  ~GuardedWebView();
  GuardedWebView(const GuardedWebView&) = delete;
  GuardedWebView& operator=(const GuardedWebView&) = delete;

  // Makes the view; once only. False without a display or when called again.
  bool Make(const Options& options);
  // Whether Make was called, whatever it answered.
  bool Tried() const { return tried_; }

  // The view; null before Make, without a display, and once let go.
  WebKitWebView* Get() const { return view_.get(); }
  GtkWidget* Widget() const { return view_ ? GTK_WIDGET(view_.get()) : nullptr; }

  // The page's sound (WebKit's mute of the view); remembered before Make.
  void SetMuted(bool muted);
  bool IsMuted() const;

  BrowserSession& Session() const { return session_; }

 private:
  static void OnDestroy(GtkWidget*, gpointer self);
  void Release();

  BrowserSession& session_;
  platform::GObjectPtr<WebKitWebView> view_;
  std::unique_ptr<CrashRecovery> crashRecovery_;
  gpointer owner_ = nullptr;
  bool tried_ = false;
  bool muted_ = false;
};

}  // namespace browser
