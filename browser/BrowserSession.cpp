/*
 * Tracks every view it made or adopted, oldest first, through weak references that drop each view
 * when it is finalized. New views join the web process of the oldest made view still alive. The
 * shared settings are created when the first view asks for them. The destructor removes the weak
 * references and handlers and destroys adopted popup windows.
 */
#include "browser/BrowserSession.h"

#include <algorithm>

#include "browser/SiteGuard.h"
#include "platform/WebContext.h"

namespace browser {

BrowserSession::BrowserSession(const app::RenderingChoice& rendering)
    : siteHosts_(LauncherHosts()),
      browserOpens_(SiteGuard::kBrowserOpens, SiteGuard::kBrowserOpenWindow),
      rendering_(rendering) {}

BrowserSession::~BrowserSession() {
  // Held while the handlers come off: closing a window may finalize its view.
  std::vector<Known> known = views_;
  views_.clear();
  for (const Known& k : known) {
    g_object_weak_unref(k.view, &BrowserSession::Forget, this);
    // The extra reference stops a popup's window from finalizing its view before its handlers are
    // disconnected; the last loop drops it.
    g_object_ref(k.view);
  }
  for (const Known& k : known) {
    if (k.kind == Kind::kPopup) {
      GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(k.view));
      // Destroys the popup's window, or only the view when its toplevel is no window.
      gtk_widget_destroy(GTK_IS_WINDOW(top) ? top : GTK_WIDGET(k.view));
    }
    g_signal_handlers_disconnect_by_data(k.view, this);
  }
  for (const Known& k : known) g_object_unref(k.view);
}

WebKitSettings* BrowserSession::Settings() {
  if (!settings_) {
    settings_.reset(platform::NewWebSettings());
    // On software GL, compositing costs far more CPU per frame than drawing
    // without it; with a GPU WebKit's own policy stays.
    if (!rendering_.hardwareAcceleration)
      webkit_settings_set_hardware_acceleration_policy(settings_.get(),
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings_.get();
}

GtkWidget* BrowserSession::NewView(WebKitUserContentManager* content) {
  // Only views this session made count; with none alive the new view gets no related view.
  const auto oldest =
      std::find_if(views_.begin(), views_.end(), [](const Known& k) { return k.kind == Kind::kMade; });
  GtkWidget* view = platform::NewWebView(content, Settings(),
                                         oldest == views_.end() ? nullptr : WEBKIT_WEB_VIEW(oldest->view));
  Track(G_OBJECT(view), Kind::kMade);
  return view;
}

void BrowserSession::AdoptPopup(WebKitWebView* view) {
  Track(G_OBJECT(view), Kind::kPopup);
}

void BrowserSession::Track(GObject* view, Kind kind) {
  views_.push_back({view, kind});
  g_object_weak_ref(view, &BrowserSession::Forget, this);
}

void BrowserSession::Forget(gpointer self, GObject* gone) {
  auto& views = static_cast<BrowserSession*>(self)->views_;
  // Erases every entry for the finalized view, so a view tracked twice leaves no dangling pointer.
  views.erase(std::remove_if(views.begin(), views.end(), [gone](const Known& k) { return k.view == gone; }),
              views.end());
}

}  // namespace browser
