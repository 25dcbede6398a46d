#pragma once
// What the launcher's web views share for as long as the launcher runs: the
// sites they may show, the windows their pages have open, the limit on pages
// sending addresses to the player's browser, the notice of refused
// downloads, the one question after crashes, the careful view settings, and
// the web process the views join. The application makes one session and
// hands it to the main window, which hands it to the login and chat windows;
// every view is made with it (browser/GuardedWebView). A test makes a session
// of its own, and so starts from a clean state.
//
// The session must outlive the views made with it. When it ends it closes the
// windows pages opened and takes its handlers off every view it still knows.
// UI thread only.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "browser/CrashRecovery.h"
#include "browser/DownloadNotice.h"
#include "browser/PopupGate.h"
#include "browser/SitePolicy.h"
#include "core/GLibPtr.h"
#include "core/RateLimiter.h"
#include "core/RenderingChoice.h"

namespace browser {

class BrowserSession {
 public:
  // The platform's host and the build's extra hosts are allowed from the
  // start (LauncherHosts). Makes no WebKit object yet. `rendering` is how
  // the machine's pages are drawn (platform/GraphicsProbe); by default,
  // WebKit's own choice.
  explicit BrowserSession(const app::RenderingChoice& rendering = {});
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  // Where the views' top-level pages may go; the main window and the chat
  // window add the game and chat hosts.
  HostAllowList& SiteHosts() { return siteHosts_; }
  const HostAllowList& SiteHosts() const { return siteHosts_; }
  // The windows pages have open, for the limit.
  PopupGate& Popups() { return popups_; }
  // The addresses handed to the player's default browser (SiteGuard).
  app::RateLimiter& BrowserOpens() { return browserOpens_; }
  // The refused downloads and their box.
  DownloadNotice& Downloads() { return downloads_; }
  // The question the pages share after their web process ended.
  CrashQuestion& Crashes() { return crashes_; }

  // The careful settings (platform::NewWebSettings) that every view of the
  // session shares; made on first use.
  WebKitSettings* Settings();

  // A new view (a floating reference) in the process's web context with
  // `content` and Settings(). It joins the web process of the session's
  // oldest view alive: the game view is made before the login view, so the
  // hand-over to the game is one navigation in a process that is already
  // running, and the game and the chat share one process.
  GtkWidget* NewView(WebKitUserContentManager* content);

  // A window's view made by a page (CPopupBrowserWindow): the session closes
  // the windows still open when it ends.
  void AdoptPopup(WebKitWebView* view);

 private:
  enum class Kind { kMade, kPopup };
  struct Known {
    GObject* view;
    Kind kind;
  };
  void Track(GObject* view, Kind kind);
  static void Forget(gpointer self, GObject* gone);

  HostAllowList siteHosts_;
  PopupGate popups_;
  app::RateLimiter browserOpens_;
  DownloadNotice downloads_;
  CrashQuestion crashes_;
  app::RenderingChoice rendering_;
  platform::GObjectPtr<WebKitSettings> settings_;
  std::vector<Known> views_;  // oldest first; a view leaves when it is finalized
};

}  // namespace browser
