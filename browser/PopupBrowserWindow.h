#pragma once
// The window a page opens with window.open or a link with a target: a plain
// top-level browser window of its own, sharing the opener's session (cookies,
// cache) and settings, and closing itself when its page calls window.close().
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace browser {

class CPopupBrowserWindow {
 public:
  // Handler for a view's "create" signal: returns a new view related to the
  // opener; its window appears when WebKit says the page is ready to show.
  // The window owns itself and goes away when closed by the user or by its
  // page.
  static GtkWidget* OnCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer);

 private:
  static void OnReadyToShow(WebKitWebView* view, gpointer);
  static void OnClose(WebKitWebView* view, gpointer);
  static void OnTitleChanged(WebKitWebView* view, GParamSpec*, gpointer window);
};

}  // namespace browser
