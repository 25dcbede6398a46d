#pragma once
// The window a page opens with window.open or a link with a target: a plain
// top-level browser window of its own, sharing the opener's session (cookies,
// cache) and settings, titled with the host of the page it shows (the player
// sees whose page it is), under the same guards as every view, and closing
// itself when its page calls window.close(). Only browser/SiteGuard makes
// them, after it allowed the page to open one.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace browser {

class BrowserSession;

class CPopupBrowserWindow {
 public:
  // A new view related to the opener, counted in the session's Popups() until
  // it is destroyed; its window appears when WebKit says the page is ready to
  // show. The window owns itself and goes away when closed by the player, by
  // its page, or at the end of the session.
  static GtkWidget* Create(WebKitWebView* opener, BrowserSession& session);

  // A window's title for the page at `url`: its host, or the address itself
  // when it has none.
  static std::string TitleFor(const std::string& url);

 private:
  static void OnReadyToShow(WebKitWebView* view, gpointer session);
  static void OnClose(WebKitWebView* view, gpointer);
  static void OnUriChanged(WebKitWebView* view, GParamSpec*, gpointer window);
  static void OnDestroy(GtkWidget* view, gpointer session);
};

}  // namespace browser
