// The yardstick for the launcher's benchmarks: the least a GTK 3 + WebKitGTK
// program needs to show the same pages. One window, one view with WebKit's
// defaults; the view follows every navigation, so the login page's hand-over
// to the game simply loads the game page in the same view.
//
//   bare-host URL [WIDTHxHEIGHT]
//
// The size is the view's (default 1280x738, the launcher's game view in the
// GUI bench's work area). A window given a size has no frame, so the window
// manager never trims the view to fit the frame on the screen.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  int width = 1280;
  int height = 738;
  if (argc < 2 || argc > 3 ||
      (argc == 3 && (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0))) {
    g_printerr("usage: bare-host URL [WIDTHxHEIGHT]\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  if (argc == 3) gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_title(GTK_WINDOW(window), "bare host");
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_unix_signal_add(
      SIGTERM,
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
