#include "browser/CWebBrowserBase.h"

namespace browser {

CWebBrowserBase::~CWebBrowserBase() = default;  // the view's teardown is GuardedWebView's

WebKitWebView* CWebBrowserBase::GetWebBrowser() {
  if (!view_.Tried()) {
    GuardedWebView::Options options;
    options.scrollBars = ShowScrollBars();
    options.configureContent = [this](WebKitUserContentManager* manager) { ConfigureUserContent(manager); };
    // The site's hooks come first, so that it sees (and may cancel) a
    // navigation before the guards; they stay silent until the first
    // ActivateBrowser.
    options.connectFirst = [this](WebKitWebView* view) {
      g_signal_connect(view, "decide-policy", G_CALLBACK(DecidePolicyThunk), this);
      g_signal_connect(view, "load-changed", G_CALLBACK(LoadChangedThunk), this);
      g_signal_connect(view, "load-failed", G_CALLBACK(LoadFailedThunk), this);
    };
    options.owner = this;
    options.askReload = [this] { return confirmReloadAfterCrashes && confirmReloadAfterCrashes(); };
    view_.Make(options);
  }
  return view_.Get();
}

void CWebBrowserBase::SetMuted(bool mute) {
  view_.SetMuted(mute);
}

bool CWebBrowserBase::IsMuted() const {
  return view_.IsMuted();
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
    GtkWidget* view = view_.Widget();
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
  GtkWidget* view = view_.Widget();
  return view && gtk_widget_get_parent(view) ? view : nullptr;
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
