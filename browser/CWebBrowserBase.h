#pragma once
// A light browser site: hosts one WebKit view inside a dialog's client layout
// and reports the page's navigations to the derived class. The login window
// and the VIP chat window derive from it; the site itself knows neither.
//
// Typical use, all on the UI thread inside the dialog's initialisation:
//   site.ActivateBrowser();               // view over the whole client area
//   site.placementRect = {...};            // where the page belongs
//   site.SetBrowserRect({});               // hidden while the page loads
//   site.NavigateTo(address);
//   ... OnDocumentComplete: SetBrowserRect(placementRect) shows the page.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "browser/BrowserRect.h"
#include "browser/GuardedWebView.h"

namespace browser {

class CWebBrowserBase {
 public:
  // Makes no widget yet: the view is created on first need (in `session`,
  // which outlives the site), so that a derived class's ConfigureUserContent
  // runs first. Without a display there is never a view; every operation
  // then reports failure quietly.
  explicit CWebBrowserBase(BrowserSession& session) : view_(session) {}
  // Disconnects the hooks and removes the view from its host.
  virtual ~CWebBrowserBase();
  CWebBrowserBase(const CWebBrowserBase&) = delete;
  CWebBrowserBase& operator=(const CWebBrowserBase&) = delete;

  // Puts the view into the host's client layout at objectRect (the whole
  // client area when objectRect is empty) and connects the hooks. Only the
  // first call does anything; later calls return true at once, even when the
  // first one failed. False without a view or without a GtkFixed host.
  bool ActivateBrowser();

  // Before activation only records the rectangle. After it moves and sizes
  // the view (an empty rectangle hides it); false, with objectRect kept,
  // when the view is no longer in a host.
  bool SetBrowserRect(const Rect& rect);

  // Starts loading the address. False when there is no view.
  bool NavigateTo(const std::string& url);

  // The view, created on the first call; null without a display.
  WebKitWebView* GetWebBrowser();

  // Silences the page's sound (WebKit's mute of the view), also before the
  // view is made; IsMuted asks the view.
  void SetMuted(bool muted);
  bool IsMuted() const;

  // The widget that takes the page's keyboard input: the view itself, once it
  // sits in its host; null before.
  GtkWidget* FindDocumentWindow();

  // The host's client layout (a GtkFixed). The derived classes return the
  // layout of their dialog.
  virtual GtkWidget* GetHostWindow() { return nullptr; }
  // The main frame finished loading `url` (also when it failed and WebKit
  // shows its error page).
  virtual void OnDocumentComplete(const std::string& url) { (void)url; }
  // A frame (main or sub-frame) is about to load `url`; setting `cancel`
  // stops it before any request is sent.
  virtual void OnBeforeNavigate(const std::string& url, bool& cancel) {
    (void)url;
    (void)cancel;
  }

  Rect objectRect;                   // where the view is, host client coordinates
  bool activationRequested = false;  // set by the first ActivateBrowser, never cleared
  Rect placementRect;                // the page's final place; the derived classes apply it
  // Asked when the page's web process has ended abnormally too often to load
  // it again by itself (see CrashRecovery); true loads it again. Unset: the
  // page stays blank.
  std::function<bool()> confirmReloadAfterCrashes;

 protected:
  // Runs once, just before the view is made: the place to add user scripts
  // and script channels (browser/ScriptChannel) to the view's content
  // manager.
  virtual void ConfigureUserContent(WebKitUserContentManager* manager) { (void)manager; }
  // Whether the page shows scroll bars. The dialogs' pages are laid out for
  // their window and show none.
  virtual bool ShowScrollBars() const { return true; }

  // Who asked for the navigation OnBeforeNavigate is deciding. Own: the
  // launcher itself, by NavigateTo (and the server's redirects of that load
  // before it shows), not a page. Otherwise the referrer names the page that
  // asked, as its request's Referer does (empty when the page sends none).
  bool NavigationIsOwn() const { return navigationIsOwn_; }
  const std::string& NavigationReferrer() const { return navigationReferrer_; }

  // The session the view belongs to.
  BrowserSession& Session() const { return view_.Session(); }

 private:
  void ConnectEvents();  // once, from the first ActivateBrowser: the hooks start to run
  static gboolean DecidePolicyThunk(WebKitWebView* view, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer self);
  static void LoadChangedThunk(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean LoadFailedThunk(WebKitWebView* view, WebKitLoadEvent event, char* uri, GError* error,
                                  gpointer self);

  GuardedWebView view_;
  bool eventsConnected = false;
  bool loadFailed = false;  // the load that finishes next ended in an error
  std::string ownLoadUrl_;  // the address NavigateTo loads, until it shows
  bool navigationIsOwn_ = false;
  std::string navigationReferrer_;
};

}  // namespace browser
