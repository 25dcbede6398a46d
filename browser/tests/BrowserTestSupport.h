#pragma once
// What the browser tests share: a local page server, a host window with a
// client layout, a main-loop spinner, script evaluation and clicks on page
// elements. Real X input and the debug-output catcher are in tests/support/.
#include <arpa/inet.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DebugLines.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace browser_test {

using testing_support::DebugLines;
using testing_support::XClick;

using testing_support::PumpUntil;

inline void SpinFor(int ms) {
  testing_support::PumpFor(ms);
}

// Pages served from 127.0.0.1 on a free port. Unknown paths answer 404. Every
// request is counted by path, so a test can prove a request never left.
class TestServer {
 public:
  TestServer() : server_(soup_server_new(nullptr, nullptr)) {
    soup_server_add_handler(server_, nullptr, &TestServer::Handle, this, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      ADD_FAILURE() << "cannot listen: " << error->message;
      g_error_free(error);
      return;
    }
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  ~TestServer() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // `cacheSeconds` > 0 lets the browser keep the answer that long; every
  // other answer must not be cached, so a reload reaches the server.
  void Page(const std::string& path, const std::string& body, const std::string& type = "text/html",
            int cacheSeconds = 0) {
    pages_[path] = {type, body, cacheSeconds, 200};
  }
  // Answers `path` with "302 Found" to `location`.
  void Redirect(const std::string& path, const std::string& location) {
    pages_[path] = {"", location, 0, 302};
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Hits(const std::string& path) const {
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

 private:
  static void Handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
    auto* me = static_cast<TestServer*>(self);
    ++me->hits_[path];
    auto it = me->pages_.find(path);
    if (it == me->pages_.end()) {
      soup_server_message_set_status(msg, 404, nullptr);
      return;
    }
    const Answer& a = it->second;
    if (a.status == 302) {
      soup_server_message_set_redirect(msg, 302, a.body.c_str());
      return;
    }
    const std::string cache = a.cacheSeconds > 0 ? "max-age=" + std::to_string(a.cacheSeconds) : "no-store";
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control",
                                 cache.c_str());
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, a.type.c_str(), SOUP_MEMORY_COPY, a.body.data(), a.body.size());
  }

  SoupServer* server_;
  int port_ = 0;
  struct Answer {
    std::string type;
    std::string body;
    int cacheSeconds;
    int status;
  };
  std::map<std::string, Answer> pages_;
  std::map<std::string, int> hits_;
};

// A top-level window at (0, 0) whose client layout is a GtkFixed of the given
// size, shown and mapped.
class HostWindow {
 public:
  HostWindow(int width, int height) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_move(GTK_WINDOW(window_), 0, 0);
    fixed_ = gtk_fixed_new();
    gtk_widget_set_size_request(fixed_, width, height);
    gtk_container_add(GTK_CONTAINER(window_), fixed_);
    gtk_widget_show_all(window_);
    PumpUntil([this] { return gtk_widget_get_mapped(window_); });
  }
  ~HostWindow() { gtk_widget_destroy(window_); }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  GtkWidget* window() const { return window_; }
  GtkWidget* fixed() const { return fixed_; }

 private:
  GtkWidget* window_;
  GtkWidget* fixed_;
};

// Evaluates `script` in the page (or in the script world `world`) and returns
// its value as text ("" on error).
inline std::string Eval(WebKitWebView* view, const std::string& script, const char* world = nullptr) {
  struct State {
    bool done = false;
    std::string text;
  } state;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, world, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* s = static_cast<State*>(data);
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value) {
          char* text = jsc_value_to_string(value);
          s->text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        s->done = true;
      },
      &state);
  PumpUntil([&] { return state.done; });
  return state.text;
}

// Loads that end (finished), counted per view.
class LoadWatch {
 public:
  explicit LoadWatch(WebKitWebView* view) : view_(view) {
    id_ = g_signal_connect(view, "load-changed",
                           G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer self) {
                             if (e == WEBKIT_LOAD_FINISHED) ++static_cast<LoadWatch*>(self)->finished;
                           }),
                           this);
  }
  ~LoadWatch() { g_signal_handler_disconnect(view_, id_); }
  bool WaitFor(int count) {
    return PumpUntil([&] { return finished >= count; });
  }
  int finished = 0;

 private:
  WebKitWebView* view_;
  gulong id_;
};

// The screen position of a point in a widget's own coordinates.
inline std::pair<int, int> ScreenPoint(GtkWidget* widget, int x, int y) {
  int ox = 0;
  int oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &ox, &oy);
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  // A widget without a window of its own is offset inside its parent's.
  if (!gtk_widget_get_has_window(widget)) {
    ox += a.x;
    oy += a.y;
  }
  return {ox + x, oy + y};
}

// Clicks the centre of the page element matched by `selector`.
inline void ClickElement(WebKitWebView* view, const std::string& selector, int button, int count = 1) {
  const std::string js = "(function(){var r=document.querySelector('" + selector +
                         "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                         "Math.round(r.top+r.height/2);})()";
  const std::string at = Eval(view, js);
  const auto comma = at.find(',');
  ASSERT_NE(comma, std::string::npos) << selector << ": " << at;
  auto [x, y] =
      ScreenPoint(GTK_WIDGET(view), std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1)));
  EXPECT_TRUE(XClick(x, y, button, count)) << "xdotool failed";
}

// Saves a picture of the whole screen next to the test binaries.
inline std::filesystem::path Screenshot(const std::string& name) {
  SpinFor(500);  // let the views paint first
  auto dir = testing_support::BuildPath("screenshots");
  std::filesystem::create_directories(dir);
  auto file = dir / (name + ".png");
  const std::string cmd = "import -window root " + file.string();
  g_spawn_command_line_sync(cmd.c_str(), nullptr, nullptr, nullptr, nullptr);
  return file;
}

// A loopback port nobody listens on (and none WebKit refuses to use).
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);  // nobody listens there any more
  return ntohs(addr.sin_port);
}

// The top-level windows showing a web view at `url`.
inline std::vector<std::pair<GtkWindow*, WebKitWebView*>> WindowsShowing(const std::string& url) {
  std::vector<std::pair<GtkWindow*, WebKitWebView*>> found;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
    if (child && WEBKIT_IS_WEB_VIEW(child) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(child));
      if (uri && url == uri) found.emplace_back(GTK_WINDOW(l->data), WEBKIT_WEB_VIEW(child));
    }
  }
  g_list_free(all);
  return found;
}

// Visible pop-up windows (menus, tooltips) on screen right now.
inline int VisiblePopups() {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWindow* w = GTK_WINDOW(l->data);
    if (gtk_window_get_window_type(w) == GTK_WINDOW_POPUP && gtk_widget_get_visible(GTK_WIDGET(w))) ++n;
  }
  g_list_free(all);
  return n;
}

}  // namespace browser_test
