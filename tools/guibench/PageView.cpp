// vex-page-view: shows one web page in a plain window, to look at the
// simulator's pages on the bench (screenshots) or on a desktop.
//   vex-page-view [--size WxH] [--bridge] URL
// --bridge gives the page a window.external whose getGsName and getNewMsg
// calls are printed on standard output, one line each.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every property read on window.external yields a function; only getGsName and getNewMsg post
// anything, as the name plus a space and the last argument. For example, getNewMsg("a", "b") posts
// "getNewMsg b", and getGsName() posts just "getGsName". Any other call does nothing.
constexpr const char* kBridgeScript = R"JS(
Object.defineProperty(window, "external", { configurable: true, value: new Proxy({}, {
  get: function (target, name) {
    return function () {
      if (name === "getGsName" || name === "getNewMsg")
        window.webkit.messageHandlers.vexExternal.postMessage(
            name + (arguments.length ? " " + arguments[arguments.length - 1] : ""));
    };
  }
}) });
)JS";

// Turns the posted value into text and prints it as one line, flushed at once, so a reader on a
// pipe sees each call as it happens.
void OnBridgeCall(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::printf("%s\n", text ? text : "");
  std::fflush(stdout);
  g_free(text);
}

// A page with no title, or an empty one, leaves the program's name in the window's title.
void OnTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window), title && *title ? title : "vex-page-view");
}

// Exit status 2 for any malformed command line.
int Usage() {
  std::fprintf(stderr, "Usage: vex-page-view [--size WxH] [--bridge] URL\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 800, height = 600;
  bool bridge = false;
  const char* url = nullptr;
  // Parsing happens before gtk_init, so any dash option, GTK's own included, ends in Usage. So do
  // a second URL and a "--size" with nothing after it. "--size 1024x768" sets width 1024 and
  // height 768.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
    } else if (!std::strcmp(argv[i], "--bridge")) {
      bridge = true;
    } else if (argv[i][0] != '-' && !url) {
      url = argv[i];
    } else {
      return Usage();
    }
  }
  if (!url) return Usage();
  gtk_init(&argc, &argv);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The handler and script go into the content manager before the view is built, because the view
  // takes it at construction. The script runs at document start in every frame, so page code finds
  // window.external before its own scripts run.
  if (bridge) {
    webkit_user_content_manager_register_script_message_handler(content, "vexExternal");
    g_signal_connect(content, "script-message-received::vexExternal", G_CALLBACK(OnBridgeCall), nullptr);
    WebKitUserScript* script =
        webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  // An ephemeral context keeps no cookies or cache on disk between runs.
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(context);
  g_object_unref(content);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), window);
  // Closing the window ends gtk_main, and main then returns 0.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
