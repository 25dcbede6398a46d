#include "browser/SiteGuard.h"

#include <gio/gio.h>

#include <memory>

#include "browser/BrowserSession.h"
#include "browser/PopupBrowserWindow.h"
#include "browser/ScriptChannel.h"
#include "browser/SitePolicy.h"
#include "core/DebugOutput.h"
#include "core/GLibPtr.h"
#include "core/WebAddress.h"

namespace browser {

namespace {

constexpr const char* kGuardWorld = "mrln-site-guard";
constexpr const char* kGestureChannel = "mrlnGesture";
constexpr const char* kWatchKey = "mrln-site-guard";

// Runs in every frame, in a script world of the launcher's own that pages
// can neither see nor reach: it says which frame the player's click or key
// went to. Only real input counts (a page's synthetic events are not
// trusted).
constexpr const char* kGestureScript = R"JS((function () {
  function report(event) {
    if (!event.isTrusted) return;
    window.webkit.messageHandlers.mrlnGesture.postMessage(String(location.origin));
  }
  addEventListener("mousedown", report, true);
  addEventListener("keydown", report, true);
})();)JS";

// What the guards keep about one view; it goes with the view.
struct ViewWatch {
  UserGesture gesture;       // for a new window
  UserGesture printGesture;  // for the print dialog
  // The origin of the frame the player's last click or key press went to.
  std::string gestureOrigin;
  bool printing = false;
  // Where the frames' reports arrive; goes first, with the view.
  std::unique_ptr<ScriptChannel> frameGestures;
};

ViewWatch& WatchOf(WebKitWebView* view) {
  auto* watch = static_cast<ViewWatch*>(g_object_get_data(G_OBJECT(view), kWatchKey));
  if (!watch) {
    watch = std::make_unique<ViewWatch>().release();  // the view owns it from here on
    g_object_set_data_full(G_OBJECT(view), kWatchKey, watch,
                           [](gpointer data) { std::unique_ptr<ViewWatch>(static_cast<ViewWatch*>(data)); });
  }
  return *watch;
}

void NoteGesture(GtkWidget* view) {
  ViewWatch& watch = WatchOf(WEBKIT_WEB_VIEW(view));
  watch.gesture.Note(GestureClock::now());
  watch.printGesture.Note(GestureClock::now());
  // The press reaches the page after this; only the frame that reports it
  // from there counts, never one an earlier press went to.
  watch.gestureOrigin.clear();
}

// Tells the view's watch which frame the player's input goes to.
void WatchFrameGestures(WebKitWebView* view) {
  ViewWatch& watch = WatchOf(view);
  auto channel =
      std::make_unique<ScriptChannel>(webkit_web_view_get_user_content_manager(view), kGestureChannel,
                                      kGuardWorld, [watch = &watch](JSCValue* value) {
                                        if (!jsc_value_is_string(value)) return;
                                        platform::GCharPtr origin(jsc_value_to_string(value));
                                        watch->gestureOrigin = origin ? origin.get() : "";
                                      });
  if (!channel->IsOpen()) {
    platform::OutputDebugString(
        "The frame gesture channel could not be registered: windows open for no frame");
    return;
  }
  channel->AddScript(kGestureScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
  watch.frameGestures = std::move(channel);
}

// Whether the player's last input went to a frame of one of the platform's
// sites. A frame of another site (an advert, say) gets no launcher window.
bool GestureInPlatformFrame(WebKitWebView* view, const BrowserSession& session) {
  const std::string& origin = WatchOf(view).gestureOrigin;
  return session.SiteHosts().Allows(HostOf(origin));
}

// Refuses a top-level page that has no place in the launcher; true when it did.
bool KeepOffTheTopLevel(BrowserSession& session, WebKitPolicyDecision* decision, const std::string& url) {
  const TopLevelVerdict verdict = DecideTopLevel(session.SiteHosts(), url);
  if (verdict == TopLevelVerdict::kLoad) return false;
  platform::OutputDebugString("Not a page of the platform's, not shown: " + url);
  webkit_policy_decision_ignore(decision);
  if (verdict == TopLevelVerdict::kOpenInBrowser) SiteGuard::OpenInDefaultBrowser(session, url);
  return true;
}

}  // namespace

void SiteGuard::Watch(WebKitWebView* view, BrowserSession& session) {
  session.Downloads().Install(webkit_web_view_get_context(view));
  WatchOf(view);
  WatchFrameGestures(view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), &session);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), &session);
  g_signal_connect(view, "create", G_CALLBACK(OnCreate), &session);
  g_signal_connect(view, "button-press-event", G_CALLBACK(OnButtonPress), nullptr);
  g_signal_connect(view, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(OnPrint), &session);
}

bool SiteGuard::OpenInDefaultBrowser(BrowserSession& session, const std::string& url) {
  // A page that keeps trying must not flood the desktop with browser windows.
  if (!session.BrowserOpens().Allow(app::RateLimiter::Clock::now())) return false;
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) return true;
  platform::GErrorPtr error(raw);
  platform::OutputDebugString("The default browser did not open " + url + ": " + error->message);
  return false;
}

gboolean SiteGuard::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer session) {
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
    return KeepOffTheTopLevel(*static_cast<BrowserSession*>(session), decision, uri ? uri : "");
  }
  return FALSE;
}

gboolean SiteGuard::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer data) {
  // A top-level page elsewhere that failed to load (no such host, no answer)
  // never got to the answer's check: it gets no error page in our view, and
  // the player's browser may try. A stopped or refused load shows nothing
  // anyway.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return FALSE;
  auto& session = *static_cast<BrowserSession*>(data);
  const std::string url = uri ? uri : "";
  const TopLevelVerdict verdict = DecideTopLevel(session.SiteHosts(), url);
  if (verdict == TopLevelVerdict::kLoad) return FALSE;
  if (verdict == TopLevelVerdict::kOpenInBrowser) OpenInDefaultBrowser(session, url);
  return TRUE;
}

GtkWidget* SiteGuard::OnCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer data) {
  auto& session = *static_cast<BrowserSession*>(data);
  // Returning no view opens nothing.
  if (!webkit_navigation_action_is_user_gesture(action)) return nullptr;
  if (!GestureInPlatformFrame(opener, session)) {
    platform::OutputDebugString("A window asked for by a frame of another site, not opened: " +
                                WatchOf(opener).gestureOrigin);
    return nullptr;
  }
  if (!session.Popups().MayOpen(WatchOf(opener).gesture, GestureClock::now())) return nullptr;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri ? uri : "";
  switch (DecideTopLevel(session.SiteHosts(), url)) {
    case TopLevelVerdict::kLoad:
      return CPopupBrowserWindow::Create(opener, session);
    case TopLevelVerdict::kOpenInBrowser:
      OpenInDefaultBrowser(session, url);
      return nullptr;
    case TopLevelVerdict::kCancel:
      return nullptr;
  }
  return nullptr;
}

gboolean SiteGuard::OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer session) {
  // A page that prints again as each dialog closes would keep the player in
  // print dialogs: one dialog at a time, and only right after the player's
  // own click or key press in a page of the platform's.
  ViewWatch& watch = WatchOf(view);
  if (watch.printing || !GestureInPlatformFrame(view, *static_cast<BrowserSession*>(session)) ||
      !watch.printGesture.Take(GestureClock::now(), PopupGate::kGestureWindow)) {
    platform::OutputDebugString("Printing not asked for by the player, no dialog");
    return TRUE;
  }
  watch.printing = true;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
  watch.printing = false;
  return TRUE;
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
