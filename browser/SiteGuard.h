#pragma once
// What every web view of the launcher gets, whoever hosts it (the dialogs'
// sites, the game view, the windows pages open), so that no page reaches past
// its view:
// - The top-level page stays on the platform's sites (browser/SitePolicy). A
//   link, script or redirect that takes it elsewhere is refused when the
//   answer arrives (WebKit tells the top-level page's load from a frame's only
//   then), or gets no error page when it fails; the page the view shows stays.
//   An http(s) address goes to the player's default browser (GIO) instead, at
//   most kBrowserOpens times in kBrowserOpenWindow.
// - Frames are the page's affair, but no frame loads a scheme other than the
//   web's own (file:, custom schemes).
// - A page opens a window only right after the player's click or key press in
//   its view, in a frame of the platform's sites, at most four at once
//   (browser/PopupGate, counted in the browser session); each window is
//   titled with its page's host.
// - Printing likewise: one dialog at a time, only right after a gesture.
// - Downloads are refused and the player is told (browser/DownloadNotice).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <string>

#include "browser/PopupGate.h"

namespace browser {

class BrowserSession;

class SiteGuard {
 public:
  static constexpr int kBrowserOpens = 3;
  static constexpr std::chrono::seconds kBrowserOpenWindow{10};

  // Puts the guards on a view just made, with the rules and counts of
  // `session` (which outlives the view's guards: it takes them off when it
  // ends). A host that wants to see (and may cancel) navigations first
  // connects its own "decide-policy" handler before this call; everything
  // the host connects later runs after the guards.
  static void Watch(WebKitWebView* view, BrowserSession& session);

  // Hands an http(s) address to the player's default browser. False when the
  // session's limit dropped it or GIO could not start a browser.
  static bool OpenInDefaultBrowser(BrowserSession& session, const std::string& url);

 private:
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer session);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, char* uri, GError* error,
                               gpointer session);
  static GtkWidget* OnCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer session);
  static gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer session);
  static gboolean OnButtonPress(GtkWidget* view, GdkEventButton* event, gpointer);
  static gboolean OnKeyPress(GtkWidget* view, GdkEventKey* event, gpointer);
};

}  // namespace browser
