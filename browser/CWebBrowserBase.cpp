#include "browser/CWebBrowserBase.h"

#include "browser/SiteGuard.h"
#include "platform/WebContext.h"

namespace browser {

namespace {

// Hides the page's own scroll bars; the page still scrolls by wheel and keys.
constexpr const char* kNoScrollBarsCss =
    "::-webkit-scrollbar { display: none !important; width: 0 !important; height: 0 !important; }";

}  // namespace

CWebBrowserBase::~CWebBrowserBase() {
  if (!webBrowser) return;
  crashRecovery.reset();
  g_signal_handlers_disconnect_by_data(webBrowser.get(), this);
  // The view must not outlive the site it reports to; taking it out of the
  // host also stops its page.
  gtk_widget_destroy(GTK_WIDGET(webBrowser.get()));
}

void CWebBrowserBase::CreateView() {
  // No display, no widgets: the site stays without a view.
  if (!gdk_display_get_default()) return;

  platform::GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  if (!ShowScrollBars()) {
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(kNoScrollBarsCss, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content.get(), sheet);
    webkit_user_style_sheet_unref(sheet);
  }
  ConfigureUserContent(content.get());

  platform::GObjectPtr<WebKitSettings> settings(platform::NewWebSettings());
  GtkWidget* view = platform::NewWebView(content.get(), settings.get());
  // Our own reference: the host's layout takes another when the view is put
  // in, and the view must stay valid for this object even if the host goes.
  webBrowser.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
  if (muted) webkit_web_view_set_is_muted(webBrowser.get(), TRUE);
  // The site's hooks come first, so that it sees (and may cancel) a
  // navigation before the guards; they stay silent until the first
  // ActivateBrowser.
  g_signal_connect(view, "decide-policy", G_CALLBACK(DecidePolicyThunk), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(LoadChangedThunk), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(LoadFailedThunk), this);
  // Where pages may go, the windows they may open, no downloads.
  SiteGuard::Watch(webBrowser.get());
  crashRecovery = std::make_unique<CrashRecovery>(
      webBrowser.get(), [this] { return confirmReloadAfterCrashes && confirmReloadAfterCrashes(); });
}

WebKitWebView* CWebBrowserBase::GetWebBrowser() {
  if (!webBrowser && !creationTried) {
    creationTried = true;
    CreateView();
  }
  return webBrowser.get();
}

void CWebBrowserBase::SetMuted(bool mute) {
  muted = mute;
  if (webBrowser) webkit_web_view_set_is_muted(webBrowser.get(), mute);
}

bool CWebBrowserBase::IsMuted() const {
  return webBrowser ? webkit_web_view_get_is_muted(webBrowser.get()) : muted;
}

bool CWebBrowserBase::ActivateBrowser() {
  WebKitWebView* view = GetWebBrowser();
  if (!view) return false;
  if (objectRect.IsEmpty()) objectRect = ClientRectOf(GetHostWindow());
  if (activationRequested) return true;
  activationRequested = true;

  GtkWidget* host = GetHostWindow();
  if (!host || !GTK_IS_FIXED(host)) return false;
  gtk_fixed_put(GTK_FIXED(host), GTK_WIDGET(view), objectRect.left, objectRect.top);
  PlaceChild(host, GTK_WIDGET(view), objectRect);
  ConnectEvents();
  return true;
}

bool CWebBrowserBase::SetBrowserRect(const Rect& rect) {
  if (activationRequested) {
    GtkWidget* view = webBrowser ? GTK_WIDGET(webBrowser.get()) : nullptr;
    GtkWidget* parent = view ? gtk_widget_get_parent(view) : nullptr;
    if (!parent || !GTK_IS_FIXED(parent)) return false;
    PlaceChild(parent, view, rect);
  }
  objectRect = rect;
  return true;
}

bool CWebBrowserBase::NavigateTo(const std::string& url) {
  WebKitWebView* view = GetWebBrowser();
  if (!view) return false;
  ownLoadUrl_ = url;
  webkit_web_view_load_uri(view, url.c_str());
  return true;
}

GtkWidget* CWebBrowserBase::FindDocumentWindow() {
  if (!webBrowser || !gtk_widget_get_parent(GTK_WIDGET(webBrowser.get()))) return nullptr;
  return GTK_WIDGET(webBrowser.get());
}

void CWebBrowserBase::ConnectEvents() {
  eventsConnected = true;
}

gboolean CWebBrowserBase::DecidePolicyThunk(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  if (!static_cast<CWebBrowserBase*>(self)->eventsConnected) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  auto* site = static_cast<CWebBrowserBase*>(self);
  // WebKit names the page that asked for a navigation only in its Referer.
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  const char* referrer = headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
  site->navigationReferrer_ = referrer ? referrer : "";
  site->navigationIsOwn_ =
      !site->ownLoadUrl_.empty() && !referrer &&
      (webkit_navigation_action_is_redirect(action) || site->ownLoadUrl_ == (uri ? uri : ""));
  bool cancel = false;
  site->OnBeforeNavigate(uri ? uri : "", cancel);
  site->navigationIsOwn_ = false;
  site->navigationReferrer_.clear();
  if (!cancel) return FALSE;  // WebKit's default: go ahead
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void CWebBrowserBase::LoadChangedThunk(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* site = static_cast<CWebBrowserBase*>(self);
  // Once the launcher's own load shows, what follows is the page's doing.
  if (event == WEBKIT_LOAD_COMMITTED) site->ownLoadUrl_.clear();
  if (event != WEBKIT_LOAD_FINISHED || !site->eventsConnected) return;
  // A failed load also "finishes", without a document. The error page WebKit
  // shows next is a load of its own and completes with the address.
  if (site->loadFailed) {
    site->loadFailed = false;
    return;
  }
  const char* uri = webkit_web_view_get_uri(view);
  site->OnDocumentComplete(uri ? uri : "");
}

gboolean CWebBrowserBase::LoadFailedThunk(WebKitWebView*, WebKitLoadEvent, char*, GError*, gpointer self) {
  auto* site = static_cast<CWebBrowserBase*>(self);
  site->ownLoadUrl_.clear();
  if (site->eventsConnected) site->loadFailed = true;
  return FALSE;  // WebKit shows its error page
}

}  // namespace browser
