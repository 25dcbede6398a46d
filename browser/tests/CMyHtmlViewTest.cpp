#include "browser/CMyHtmlView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "browser/BrowserSession.h"
#include "browser/CWebBrowserBase.h"
#include "browser/tests/BrowserTestSupport.h"
#include "core/GLibPtr.h"
#include "platform/Screen.h"
#include "tests/support/SimClient.h"

namespace {

using browser::CMyHtmlView;
using browser::Rect;
using namespace browser_test;

// The page records what reaches it; its own click handler keeps links from
// navigating, so one page serves many clicks.
constexpr const char* kGamePage = R"HTML(<!DOCTYPE html>
<html><head><title>game</title></head><body style="margin:0;font-size:20px">
<a id="link" href="/target"><span id="text">link text</span> <img id="img" width="60" height="40" src="/pic.svg"></a>
<p id="outside" style="padding:20px">outside any link</p>
<p><a id="nohref" name="here">anchor without href</a></p>
<p><a id="percent" href="/p?q=%s%n%d">address with format characters</a></p>
<p><abbr id="abbr" title="x">abbr is no link</abbr></p>
<svg width="100" height="40"><a href="/svg-link"><rect id="svgrect" width="100" height="40" fill="red"/></a></svg>
<script>
window.seen = [];
['mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu'].forEach(function (t) {
  document.addEventListener(t, function (e) { seen.push(t + ':' + e.button); });
});
document.addEventListener('click', function (e) { e.preventDefault(); });
</script>
</body></html>)HTML";

constexpr const char* kPicture =
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'><rect width='60' height='40' "
    "fill='green'/></svg>";

class GameViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Page("/game", kGamePage);
    server.Page("/pic.svg", kPicture, "image/svg+xml");
    ASSERT_TRUE(view.Create("MyWebBrowser", {0, 30, 800, 600}, host.fixed(), 10000));
  }

  void Load(const std::string& path) {
    LoadWatch watch(view.GetWebView());
    view.Navigate(server.Url(path));
    ASSERT_TRUE(watch.WaitFor(1));
  }

  std::string Seen() { return Eval(view.GetWebView(), "seen.join(' ')"); }

  // Keeps the message of the view's next failed load in `error`, which must
  // outlive the view's signals (disconnect by its address).
  void RecordLoadFailure(std::string* error) {
    g_signal_connect(view.GetWebView(), "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char*, GError* e, gpointer out) {
                       *static_cast<std::string*>(out) = e->message;
                       return FALSE;
                     }),
                     error);
  }

  // Not cancelled: WebKit's error page replaces the document and tells why.
  void ExpectErrorPageTells(const std::string& error) {
    std::string text;
    EXPECT_TRUE(PumpUntil([&] {
      text = Eval(view.GetWebView(), "document.body ? document.body.innerText : ''");
      return text.find(error) != std::string::npos;
    })) << "error: "
        << error << "\npage: " << text;
  }

  browser::BrowserSession session;
  TestServer server;
  HostWindow host{800, 600};
  CMyHtmlView view{session};
  DebugLines debug;
};

TEST_F(GameViewTest, IsANamedChildWithItsControlIdAndReloadsOnRefresh) {
  GtkWidget* widget = view.GetWidget();
  EXPECT_STREQ(gtk_widget_get_name(widget), "MyWebBrowser");
  EXPECT_EQ(view.GetDlgCtrlID(), 10000);
  EXPECT_EQ(CMyHtmlView::ControlIdOf(widget), 10000);
  EXPECT_EQ(gtk_widget_get_parent(widget), host.fixed());
  EXPECT_TRUE(gtk_widget_get_visible(widget));
  EXPECT_FALSE(view.Create("MyWebBrowser", {0, 0, 10, 10}, host.fixed(), 10000));

  Load("/game");
  EXPECT_EQ(server.Hits("/game"), 1);
  LoadWatch watch(view.GetWebView());
  view.Refresh();
  ASSERT_TRUE(watch.WaitFor(1));
  EXPECT_EQ(server.Hits("/game"), 2);
}

TEST_F(GameViewTest, RightClicksNeverReachThePageLeftClicksDo) {
  Load("/game");
  const int popupsBefore = VisiblePopups();
  ClickElement(view.GetWebView(), "#outside", 3);
  SpinFor(500);
  const auto shot = Screenshot("game-view-right-click");
  EXPECT_EQ(VisiblePopups(), popupsBefore) << "a menu showed up, see " << shot;
  ClickElement(view.GetWebView(), "#link", 3, 2);  // a right double click, on a link
  SpinFor(500);
  EXPECT_EQ(VisiblePopups(), popupsBefore);
  // Releases carry on to the page; presses, double clicks and menus do not.
  const std::string seen = Seen();
  EXPECT_EQ(seen.find("mousedown:2"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("dblclick"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("contextmenu"), std::string::npos) << seen;
  EXPECT_TRUE(debug.Lines().empty());

  ClickElement(view.GetWebView(), "#outside", 1);
  EXPECT_NE(Seen().find("mousedown:0 mouseup:0 click:0"), std::string::npos) << Seen();
}

TEST_F(GameViewTest, ClickOnALinkLogsItsAddressAndNothingElseDoes) {
  Load("/game");
  struct Case {
    const char* selector;
    std::vector<std::string> lines;
  } cases[] = {
      {"#text", {"单击事件:/target"}},       // text inside the link
      {"#img", {"单击事件:/target"}},        // an image inside the link
      {"#svgrect", {"单击事件:/svg-link"}},  // tag name "a" in lower case
      {"#nohref", {"单击事件:"}},            // a link without an address
      {"#outside", {}},
      {"#abbr", {}},  // starts with "a" but is no link
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    debug.Clear();
    ClickElement(view.GetWebView(), c.selector, 1);
    // A line may take a while on a busy machine; a second one would follow
    // the first closely.
    PumpUntil([&] { return !debug.Lines().empty(); }, c.lines.empty() ? 800 : 5000);
    SpinFor(200);
    EXPECT_EQ(debug.Lines(), c.lines);
  }
  // The sink neither cancels nor navigates: the page's own handler decided.
  EXPECT_EQ(webkit_web_view_get_uri(view.GetWebView()), server.Url("/game"));
}

TEST_F(GameViewTest, OneClickLinePerClickAfterSeveralDocuments) {
  Load("/game");
  Load("/game");
  Load("/game");
  LoadWatch watch(view.GetWebView());
  view.Refresh();
  ASSERT_TRUE(watch.WaitFor(1));
  debug.Clear();
  ClickElement(view.GetWebView(), "#text", 1);
  PumpUntil([&] { return !debug.Lines().empty(); }, 5000);
  SpinFor(500);
  EXPECT_EQ(debug.Lines(), std::vector<std::string>{"单击事件:/target"});
}

TEST_F(GameViewTest, AClickOpensAWindowOfItsOwnThatSharesTheSession) {
  server.Page("/opener",
              "<html><body><script>document.cookie = 'session=s1; path=/';</script>"
              "<button id='pay' style='font-size:30px' onclick=\"window.open('/popup', 'pay', "
              "'width=320,height=240')\">pay</button></body></html>");
  server.Page("/popup",
              "<html><head><title>popup</title></head><body><h1>opened by the game</h1><script>"
              "document.title = 'popup ' + document.cookie;</script></body></html>");
  Load("/opener");
  ClickElement(view.GetWebView(), "#pay", 1);
  ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/popup")).size() == 1; }));
  auto [window, popup] = WindowsShowing(server.Url("/popup")).front();
  // The session is the process's one: cookies of other tests may show too.
  ASSERT_TRUE(
      PumpUntil([&] { return Eval(popup, "document.title").find("session=s1") != std::string::npos; }));
  EXPECT_NE(GTK_WIDGET(window), host.window());
  // The window says whose page it shows, whatever the page calls itself.
  EXPECT_STREQ(gtk_window_get_title(window), "127.0.0.1");
  Screenshot("game-view-popup");

  // The page can close the window it opened.
  Eval(popup, "window.close()");
  EXPECT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/popup")).empty(); }));
}

// Windows that give only their size open centred over the game's window, each
// further one a step right and down, and whole inside the work area.
TEST_F(GameViewTest, WindowsOfAGivenSizeCascadeOverTheGameWindowInsideTheWorkArea) {
  server.Page(
      "/opener",
      "<html><body><button id='open' style='font-size:30px' onclick=\"window.open('/sized', '_blank', "
      "'width=320,height=240')\">open</button></body></html>");
  server.Page("/sized", "<html><body>sized</body></html>");
  Load("/opener");
  ClickElement(view.GetWebView(), "#open", 1);
  ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/sized")).size() == 1; }));
  GtkWindow* first = WindowsShowing(server.Url("/sized")).front().first;
  ClickElement(view.GetWebView(), "#open", 1);
  ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/sized")).size() == 2; }));
  GtkWindow* second = WindowsShowing(server.Url("/sized"))[0].first;
  if (second == first) second = WindowsShowing(server.Url("/sized"))[1].first;
  // Where the window manager put each window, its frame included.
  auto placeOf = [](GtkWindow* w) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(w)), &frame);
    return platform::Rect::FromSize(frame.x, frame.y, frame.width, frame.height);
  };
  auto at = [&](GtkWindow* w, int x, int y) { return placeOf(w).left == x && placeOf(w).top == y; };
  // The host window stands at (0, 0), 800 x 600: centred, 320 x 240 go to
  // (240, 180).
  EXPECT_TRUE(PumpUntil([&] { return at(first, 240, 180); }, 5000))
      << placeOf(first).left << "," << placeOf(first).top;
  EXPECT_TRUE(PumpUntil([&] { return at(second, 264, 204); }, 5000))
      << placeOf(second).left << "," << placeOf(second).top;
  const platform::Rect area = platform::GetWorkArea();
  for (GtkWindow* w : {first, second}) {
    const platform::Rect r = placeOf(w);
    EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom);
    gtk_widget_destroy(GTK_WIDGET(w));
  }
}

TEST_F(GameViewTest, NavigationErrorShowsWebKitsErrorPage) {
  const std::string dead = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/game";
  std::string error;  // set when the load failed
  RecordLoadFailure(&error);
  view.Navigate(dead);
  ASSERT_TRUE(PumpUntil([&] { return !error.empty(); }));
  ExpectErrorPageTells(error);
  EXPECT_EQ(webkit_web_view_get_uri(view.GetWebView()), dead);
  Screenshot("game-view-error-page");
  g_signal_handlers_disconnect_by_data(view.GetWebView(), &error);
}

// A page behind a certificate the system does not trust (a network attacker's,
// say) never shows: the load fails with WebKit's error page, and not even the
// request reaches the server.
TEST_F(GameViewTest, CertificateErrorFailsTheLoadWithWebKitsErrorPage) {
  const std::filesystem::path tls = std::filesystem::path(g_getenv("HOME")) / "tls";
  std::filesystem::create_directories(tls);
  const std::string make =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1 -keyout " +
      (tls / "key.pem").string() + " -out " + (tls / "cert.pem").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
  testing_support::SimProcess sim(
      {"--tls-cert", (tls / "cert.pem").string(), "--tls-key", (tls / "key.pem").string()});
  const std::string page =
      testing_support::HttpGet(sim.baseUrl() + "/__control/tls").body + "/hostile/popup.html";
  ASSERT_EQ(page.rfind("https://127.0.0.1:", 0), 0u) << page;

  bool tlsError = false;
  std::string error;
  g_signal_connect(
      view.GetWebView(), "load-failed-with-tls-errors",
      G_CALLBACK(+[](WebKitWebView*, char*, GTlsCertificate*, GTlsCertificateFlags, gpointer out) {
        *static_cast<bool*>(out) = true;
        return FALSE;
      }),
      &tlsError);
  RecordLoadFailure(&error);
  view.Navigate(page);
  ASSERT_TRUE(PumpUntil([&] { return tlsError && !error.empty(); })) << tlsError << " " << error;
  ExpectErrorPageTells(error);
  EXPECT_NE(Eval(view.GetWebView(), "document.title"), "充值中心 - 官方");
  EXPECT_TRUE(sim.RequestsTo("/hostile/popup.html").empty());
  Screenshot("game-view-certificate-error");
  g_signal_handlers_disconnect_by_data(view.GetWebView(), &tlsError);
  g_signal_handlers_disconnect_by_data(view.GetWebView(), &error);
}

// The view object belongs to the main window object and the site to its
// dialog object; both may still be around when the windows are gone.
TEST_F(GameViewTest, ViewAndSiteOutliveTheirWindows) {
  auto other = std::make_unique<HostWindow>(300, 200);
  CMyHtmlView gameView(session);
  ASSERT_TRUE(gameView.Create("MyWebBrowser", {0, 0, 300, 200}, other->fixed(), 10000));
  struct Site : browser::CWebBrowserBase {
    using CWebBrowserBase::CWebBrowserBase;
    GtkWidget* host = nullptr;
    GtkWidget* GetHostWindow() override { return host; }
  } site(session);
  site.host = other->fixed();
  ASSERT_TRUE(site.ActivateBrowser());

  other.reset();
  EXPECT_EQ(gameView.GetWebView(), nullptr);
  gameView.Navigate(server.Url("/game"));
  gameView.Refresh();
  gameView.MoveWindow({0, 0, 10, 10});
  EXPECT_FALSE(site.SetBrowserRect({0, 0, 10, 10}));
  EXPECT_EQ(site.FindDocumentWindow(), nullptr);
  SpinFor(200);
  EXPECT_EQ(server.Hits("/game"), 0);
}

// Each session counts the windows its own pages opened, and closes those
// still open when it ends, after the views made with it.
TEST_F(GameViewTest, ASessionCountsItsOwnPageWindowsAndClosesThemAtItsEnd) {
  server.Page(
      "/opener",
      "<html><body><button id='open' style='font-size:30px' "
      "onclick=\"window.open('/opened', '_blank', 'width=320,height=240')\">open</button></body></html>");
  server.Page("/opened", "<html><body>opened</body></html>");
  view.MoveWindow({});  // the other session's view takes its place
  auto other = std::make_unique<browser::BrowserSession>();
  {
    CMyHtmlView otherView(*other);
    ASSERT_TRUE(otherView.Create("OtherView", {0, 30, 800, 600}, host.fixed(), 1));
    LoadWatch watch(otherView.GetWebView());
    otherView.Navigate(server.Url("/opener"));
    ASSERT_TRUE(watch.WaitFor(1));
    ClickElement(otherView.GetWebView(), "#open", 1);
    ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/opened")).size() == 1; }));
    EXPECT_EQ(other->Popups().OpenCount(), 1);
    EXPECT_EQ(session.Popups().OpenCount(), 0);
  }
  // The page's window outlives the view that opened it, not its session.
  EXPECT_EQ(WindowsShowing(server.Url("/opened")).size(), 1u);
  other.reset();
  EXPECT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/opened")).empty(); }, 5000));
}

// Every view of a session, the game view, a dialog's site and a window a page
// opens, shows its pages with the session's careful settings, whatever
// WebKit's defaults are: a setting changed on the session reaches them all.
TEST_F(GameViewTest, ViewsGetTheCarefulSettings) {
  server.Page(
      "/opener",
      "<html><body><button id='open' style='font-size:30px' "
      "onclick=\"window.open('/opened', '_blank', 'width=320,height=240')\">open</button></body></html>");
  server.Page("/opened", "<html><body>opened</body></html>");
  Load("/opener");
  ClickElement(view.GetWebView(), "#open", 1);
  ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/opened")).size() == 1; }));
  WebKitWebView* opened = WindowsShowing(server.Url("/opened")).front().second;
  browser::CWebBrowserBase site(session);
  const std::vector<WebKitWebView*> views{view.GetWebView(), site.GetWebBrowser(), opened};

  WebKitSettings* careful = session.Settings();
  EXPECT_FALSE(webkit_settings_get_allow_file_access_from_file_urls(careful));
  EXPECT_FALSE(webkit_settings_get_allow_universal_access_from_file_urls(careful));
  EXPECT_FALSE(webkit_settings_get_javascript_can_access_clipboard(careful));
  EXPECT_FALSE(webkit_settings_get_javascript_can_open_windows_automatically(careful));
#ifdef NDEBUG
  EXPECT_FALSE(webkit_settings_get_enable_developer_extras(careful));
#else
  EXPECT_TRUE(webkit_settings_get_enable_developer_extras(careful));
#endif
  // Read back from the views themselves, and from their pages: the default
  // font size is one the pages can measure.
  const guint32 size = webkit_settings_get_default_font_size(careful) + 7;
  webkit_settings_set_default_font_size(careful, size);
  for (WebKitWebView* v : views) {
    EXPECT_EQ(webkit_settings_get_default_font_size(webkit_web_view_get_settings(v)), size);
    EXPECT_FALSE(webkit_settings_get_javascript_can_access_clipboard(webkit_web_view_get_settings(v)));
  }
  const std::string px = std::to_string(size) + "px";
  EXPECT_TRUE(PumpUntil(
      [&] {
        return Eval(view.GetWebView(), "getComputedStyle(document.body).fontSize") == px &&
               Eval(opened, "getComputedStyle(document.body).fontSize") == px;
      },
      5000))
      << "want " << px;
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(opened)));
}

// On software GL the session's views draw without WebKit's GL compositing;
// elsewhere WebKit keeps its own policy (which the tests' environment sets
// to "never" as well: WebKit reads it once a process, so the launcher's own
// effect is measured by the frame-rate benchmark, not here).
TEST_F(GameViewTest, ASessionOnSoftwareGLDrawsItsViewsWithoutCompositing) {
  app::RenderingChoice software;
  software.hardwareAcceleration = false;
  browser::BrowserSession softwareSession(software);
  browser::CWebBrowserBase drawnInSoftware(softwareSession);
  browser::CWebBrowserBase drawnByWebKitsChoice(session);
  auto policy = [](browser::CWebBrowserBase& site) {
    return webkit_settings_get_hardware_acceleration_policy(
        webkit_web_view_get_settings(site.GetWebBrowser()));
  };
  EXPECT_EQ(policy(drawnInSoftware), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  platform::GObjectPtr<WebKitSettings> webKits(webkit_settings_new());
  EXPECT_EQ(policy(drawnByWebKitsChoice), webkit_settings_get_hardware_acceleration_policy(webKits.get()));
}

}  // namespace
