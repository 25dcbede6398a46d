#pragma once
// The view that shows the game page in the main window. What it changes from
// a plain browser view: right clicks never reach the page (no context menu),
// the guards of browser/SiteGuard keep the page on the platform's sites, and
// every click on a link is written to the debug output ("单击事件:" + the
// link's href), never to the launcher log.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "browser/BrowserRect.h"
#include "browser/GuardedWebView.h"
#include "browser/ScriptChannel.h"

namespace browser {

class CMyHtmlView {
 public:
  // Makes no widget yet; `session` outlives the view.
  explicit CMyHtmlView(BrowserSession& session) : view_(session) {}
  // Takes the view out of its parent if it is still there.
  ~CMyHtmlView();
  CMyHtmlView(const CMyHtmlView&) = delete;
  CMyHtmlView& operator=(const CMyHtmlView&) = delete;

  // Makes the view a visible child of `parent` (a GtkFixed) at `rect`, with
  // the widget name `windowName` and the control id `id`. Once only; false
  // without a display, with a parent that is no GtkFixed, or when called again.
  bool Create(const char* windowName, const Rect& rect, GtkWidget* parent, int id);

  // Starts loading `url`; errors show WebKit's error page.
  void Navigate(const std::string& url);
  // Loads the current page again.
  void Refresh();
  // Moves and sizes the view in its parent (an empty rectangle hides it).
  void MoveWindow(const Rect& rect);
  void SetFocus();
  // Silences the page's sound (WebKit's mute of the view), also before
  // Create; IsMuted asks the view.
  void SetMuted(bool muted);
  bool IsMuted() const;
  // Asked when the page's web process has ended abnormally too often to load
  // it again by itself; true loads it again. Without one the page stays blank.
  // Takes a picture of the visible part of the page, at the view's size, and
  // hands it to `done` as PNG bytes ("" when there is no view or the picture
  // failed). `done` runs later on the UI thread, also when this object has
  // gone by then.
  void SnapshotPng(std::function<void(std::string png)> done);
  void SetCrashPrompt(std::function<bool()> prompt) { crashPrompt = std::move(prompt); }

  // The browser object and its widget; null before Create and after the
  // parent window went away (the object outlives its widget).
  WebKitWebView* GetWebView() const { return view_.Get(); }
  GtkWidget* GetWidget() const { return view_.Widget(); }
  int GetDlgCtrlID() const { return controlId; }

  // The control id of a widget made by Create, 0 for any other widget.
  static int ControlIdOf(GtkWidget* widget);

 private:
  void InstallClickSink(WebKitUserContentManager* manager);
  static void OnClick(JSCValue* value);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer);
  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                gpointer);

  // The channel goes before the view (members go in reverse order).
  GuardedWebView view_;
  std::unique_ptr<ScriptChannel> clickSink_;
  std::function<bool()> crashPrompt;
  int controlId = 0;
};

}  // namespace browser
