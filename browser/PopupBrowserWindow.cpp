#include "browser/PopupBrowserWindow.h"

#include <memory>

#include "browser/BrowserSession.h"
#include "browser/SiteGuard.h"
#include "browser/SitePolicy.h"
#include "platform/Screen.h"

namespace browser {

namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// Each window a page opens while others are open sits this much further
// right and down, so none hides another.
constexpr int kCascadeStep = 24;
constexpr const char* kOpenerPlace = "mrln-opener-place";

// Where the opener's window is on the screen; empty when it has none.
platform::Rect ScreenRectOf(GtkWidget* widget) {
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  GdkWindow* gdk = top && gtk_widget_is_toplevel(top) ? gtk_widget_get_window(top) : nullptr;
  if (!gdk) return {};
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  return platform::Rect::FromSize(x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
}

// The place of a new window of `width` x `height`: where the page asked, or
// centred over the opener's window (the screen's work area without one) and
// cascaded after the windows already open; always inside the work area.
platform::Rect PlaceFor(const GdkRectangle& asked, int width, int height, const platform::Rect& opener,
                        int alreadyOpen) {
  if (asked.x != 0 || asked.y != 0) {
    const platform::Rect wanted = platform::Rect::FromSize(asked.x, asked.y, width, height);
    return platform::KeepInside(wanted, platform::GetWorkAreaAt(asked.x, asked.y));
  }
  const platform::Rect over = opener.IsEmpty() ? platform::GetWorkArea() : opener;
  const int step = kCascadeStep * alreadyOpen;
  const platform::Rect centred =
      platform::Rect::FromSize(over.left + (over.Width() - width) / 2 + step,
                               over.top + (over.Height() - height) / 2 + step, width, height);
  return platform::KeepInside(
      centred, platform::GetWorkAreaAt(over.left + over.Width() / 2, over.top + over.Height() / 2));
}

}  // namespace

GtkWidget* CPopupBrowserWindow::Create(WebKitWebView* opener, BrowserSession& session) {
  // Related: same web process and session, so window.opener works and the
  // login carries over. A fresh content manager: the opener's scripts (its
  // click sink, a bridge) belong to the opener alone.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener, "settings",
                                            webkit_web_view_get_settings(opener), nullptr));
  // Placed over the opener's window once WebKit says how large it is.
  const platform::Rect openerPlace = ScreenRectOf(GTK_WIDGET(opener));
  g_object_set_data_full(
      G_OBJECT(view), kOpenerPlace, std::make_unique<platform::Rect>(openerPlace).release(),
      [](gpointer rect) { std::unique_ptr<platform::Rect>(static_cast<platform::Rect*>(rect)); });
  session.Popups().Opened();
  session.AdoptPopup(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "destroy", G_CALLBACK(OnDestroy), &session);
  SiteGuard::Watch(WEBKIT_WEB_VIEW(view), session);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(OnReadyToShow), &session);
  g_signal_connect(view, "close", G_CALLBACK(OnClose), nullptr);
  return view;
}

std::string CPopupBrowserWindow::TitleFor(const std::string& url) {
  const std::string host = HostOf(url);
  return host.empty() ? url : host;
}

void CPopupBrowserWindow::OnReadyToShow(WebKitWebView* view, gpointer session) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GdkRectangle geometry{0, 0, 0, 0};
  WebKitWindowProperties* properties = webkit_web_view_get_window_properties(view);
  // A window opened without features (a target=_blank link, window.open with
  // an address only) shows every bar, and WebKit reports a size that is not
  // the page's wish (the opener's, or 100 x 100): it gets the default size
  // and place. Features of any kind hide the bars they do not name.
  if (!webkit_window_properties_get_toolbar_visible(properties) ||
      !webkit_window_properties_get_menubar_visible(properties) ||
      !webkit_window_properties_get_locationbar_visible(properties))
    webkit_window_properties_get_geometry(properties, &geometry);
  const int width = geometry.width > 0 ? geometry.width : kDefaultWidth;
  const int height = geometry.height > 0 ? geometry.height : kDefaultHeight;
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  const auto* opener = static_cast<const platform::Rect*>(g_object_get_data(G_OBJECT(view), kOpenerPlace));
  // This window is counted already.
  const platform::Rect place = PlaceFor(geometry, width, height, opener ? *opener : platform::Rect{},
                                        static_cast<BrowserSession*>(session)->Popups().OpenCount() - 1);
  // The place is deliberate: the window manager is not to choose another.
  GdkGeometry hints{};
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_USER_POS);
  gtk_window_move(GTK_WINDOW(window), place.left, place.top);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // The page's own title could pose as anything; its host cannot.
  g_signal_connect(view, "notify::uri", G_CALLBACK(OnUriChanged), window);
  OnUriChanged(view, nullptr, window);
  gtk_widget_show_all(window);
}

void CPopupBrowserWindow::OnClose(WebKitWebView* view, gpointer) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // Closed before it was ever shown: the view alone goes.
  gtk_widget_destroy(GTK_IS_WINDOW(top) ? top : GTK_WIDGET(view));
}

void CPopupBrowserWindow::OnUriChanged(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* uri = webkit_web_view_get_uri(view);
  gtk_window_set_title(GTK_WINDOW(window), TitleFor(uri ? uri : "").c_str());
}

void CPopupBrowserWindow::OnDestroy(GtkWidget* view, gpointer session) {
  // "destroy" may come more than once; the window counted once.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&OnDestroy), session);
  static_cast<BrowserSession*>(session)->Popups().Closed();
}

}  // namespace browser
