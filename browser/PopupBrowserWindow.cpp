#include "browser/PopupBrowserWindow.h"

#include "browser/SiteGuard.h"
#include "browser/SitePolicy.h"

namespace browser {

namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
}  // namespace

GtkWidget* CPopupBrowserWindow::Create(WebKitWebView* opener) {
  // Related: same web process and session, so window.opener works and the
  // login carries over. A fresh content manager: the opener's scripts (its
  // click sink, a bridge) belong to the opener alone.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener, "settings",
                                            webkit_web_view_get_settings(opener), nullptr));
  SiteGuard::Popups().Opened();
  g_signal_connect(view, "destroy", G_CALLBACK(OnDestroy), nullptr);
  SiteGuard::Watch(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "ready-to-show", G_CALLBACK(OnReadyToShow), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(OnClose), nullptr);
  return view;
}

std::string CPopupBrowserWindow::TitleFor(const std::string& url) {
  const std::string host = HostOf(url);
  return host.empty() ? url : host;
}

void CPopupBrowserWindow::OnReadyToShow(WebKitWebView* view, gpointer) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GdkRectangle geometry{0, 0, 0, 0};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  gtk_window_set_default_size(GTK_WINDOW(window), geometry.width > 0 ? geometry.width : kDefaultWidth,
                              geometry.height > 0 ? geometry.height : kDefaultHeight);
  if (geometry.width > 0 && geometry.height > 0) gtk_window_move(GTK_WINDOW(window), geometry.x, geometry.y);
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

void CPopupBrowserWindow::OnDestroy(GtkWidget* view, gpointer) {
  // "destroy" may come more than once; the window counted once.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&OnDestroy), nullptr);
  SiteGuard::Popups().Closed();
}

}  // namespace browser
