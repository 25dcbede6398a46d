#include "browser/SiteGuard.h"

#include <gio/gio.h>

#include <unordered_map>

#include "browser/DownloadNotice.h"
#include "browser/PopupBrowserWindow.h"
#include "browser/SitePolicy.h"
#include "core/DebugOutput.h"
#include "core/GLibPtr.h"
#include "core/RateLimiter.h"

namespace browser {

namespace {

// The player's last gesture in each watched view, dropped with the view.
std::unordered_map<WebKitWebView*, UserGesture>& Gestures() {
  static std::unordered_map<WebKitWebView*, UserGesture> gestures;
  return gestures;
}

UserGesture& GestureOf(WebKitWebView* view) {
  return Gestures()[view];
}

void NoteGesture(GtkWidget* view) {
  GestureOf(WEBKIT_WEB_VIEW(view)).Note(GestureClock::now());
}

// Refuses a top-level page that has no place in the launcher; true when it did.
bool KeepOffTheTopLevel(WebKitPolicyDecision* decision, const std::string& url) {
  const TopLevelVerdict verdict = DecideTopLevel(SiteHosts(), url);
  if (verdict == TopLevelVerdict::kLoad) return false;
  platform::OutputDebugString("Not a page of the platform's, not shown: " + url);
  webkit_policy_decision_ignore(decision);
  if (verdict == TopLevelVerdict::kOpenInBrowser) SiteGuard::OpenInDefaultBrowser(url);
  return true;
}

}  // namespace

void SiteGuard::Watch(WebKitWebView* view) {
  DownloadNotice::Install(webkit_web_view_get_context(view));
  Gestures().emplace(view, UserGesture());
  g_object_weak_ref(
      G_OBJECT(view),
      [](gpointer, GObject* gone) { Gestures().erase(reinterpret_cast<WebKitWebView*>(gone)); }, nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(OnCreate), nullptr);
  g_signal_connect(view, "button-press-event", G_CALLBACK(OnButtonPress), nullptr);
  g_signal_connect(view, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
}

PopupGate& SiteGuard::Popups() {
  static PopupGate gate;
  return gate;
}

bool SiteGuard::OpenInDefaultBrowser(const std::string& url) {
  // A page that keeps trying must not flood the desktop with browser windows.
  static app::RateLimiter opens(kBrowserOpens, kBrowserOpenWindow);
  if (!opens.Allow(app::RateLimiter::Clock::now())) return false;
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) return true;
  platform::GErrorPtr error(raw);
  platform::OutputDebugString("The default browser did not open " + url + ": " + error->message);
  return false;
}

gboolean SiteGuard::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (MayLoadInAnyFrame(uri ? uri : "")) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // Only here does WebKit say which load is the top-level page's: its
    // answer has arrived (after any redirects) and is not shown yet.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    return KeepOffTheTopLevel(decision, uri ? uri : "");
  }
  return FALSE;
}

gboolean SiteGuard::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer) {
  // A top-level page elsewhere that failed to load (no such host, no answer)
  // never got to the answer's check: it gets no error page in our view, and
  // the player's browser may try. A stopped or refused load shows nothing
  // anyway.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return FALSE;
  const std::string url = uri ? uri : "";
  const TopLevelVerdict verdict = DecideTopLevel(SiteHosts(), url);
  if (verdict == TopLevelVerdict::kLoad) return FALSE;
  if (verdict == TopLevelVerdict::kOpenInBrowser) OpenInDefaultBrowser(url);
  return TRUE;
}

GtkWidget* SiteGuard::OnCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer) {
  // Returning no view opens nothing.
  if (!webkit_navigation_action_is_user_gesture(action)) return nullptr;
  if (!Popups().MayOpen(GestureOf(opener), GestureClock::now())) return nullptr;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri ? uri : "";
  switch (DecideTopLevel(SiteHosts(), url)) {
    case TopLevelVerdict::kLoad:
      return CPopupBrowserWindow::Create(opener);
    case TopLevelVerdict::kOpenInBrowser:
      OpenInDefaultBrowser(url);
      return nullptr;
    case TopLevelVerdict::kCancel:
      return nullptr;
  }
  return nullptr;
}

gboolean SiteGuard::OnButtonPress(GtkWidget* view, GdkEventButton* event, gpointer) {
  // The buttons a page sees as clicks; right presses never reach a page.
  if (event->button == GDK_BUTTON_PRIMARY || event->button == GDK_BUTTON_MIDDLE) NoteGesture(view);
  return FALSE;
}

gboolean SiteGuard::OnKeyPress(GtkWidget* view, GdkEventKey*, gpointer) {
  NoteGesture(view);
  return FALSE;
}

}  // namespace browser
