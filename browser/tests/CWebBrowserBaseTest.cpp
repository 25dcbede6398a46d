#include "browser/CWebBrowserBase.h"

#include <gtest/gtest.h>

#include "browser/BrowserSession.h"
#include "browser/ScriptChannel.h"
#include "browser/tests/BrowserTestSupport.h"

namespace {

using browser::CWebBrowserBase;
using browser::Rect;
using namespace browser_test;

// A site as the dialogs derive it: hosted in a layout, showing the page at
// placementRect once a document completed, cancelling what the test names.
class TestSite : public CWebBrowserBase {
 public:
  TestSite(browser::BrowserSession& session, GtkWidget* host, bool scrollBars = true)
      : CWebBrowserBase(session), hostWindow(host), scrollBars(scrollBars) {}

  GtkWidget* GetHostWindow() override { return hostWindow; }
  void OnDocumentComplete(const std::string& url) override {
    completes.push_back(url);
    visibleAtComplete.push_back(gtk_widget_get_visible(GTK_WIDGET(GetWebBrowser())));
    SetBrowserRect(placementRect);
  }
  void OnBeforeNavigate(const std::string& url, bool& cancel) override {
    navigations.push_back(url);
    if (!cancelPath.empty() && url.find(cancelPath) != std::string::npos) cancel = true;
  }

  GtkWidget* hostWindow;
  bool scrollBars;
  std::string cancelPath;
  std::vector<std::string> navigations;
  std::vector<std::string> completes;
  std::vector<bool> visibleAtComplete;

 protected:
  bool ShowScrollBars() const override { return scrollBars; }
};

Rect AllocationOf(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return {a.x, a.y, a.x + a.width, a.y + a.height};
}

class BrowserSiteTest : public ::testing::Test {
 protected:
  browser::BrowserSession session;
  TestServer server;
  HostWindow host{400, 300};
};

TEST_F(BrowserSiteTest, RecordsBeforeActivationAndFailsQuietlyWithoutHost) {
  TestSite site(session, nullptr);
  EXPECT_TRUE(site.SetBrowserRect({1, 2, 3, 4}));
  EXPECT_EQ(site.objectRect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(site.FindDocumentWindow(), nullptr);
  // Not in a host yet, the view still loads what it is given.
  ASSERT_TRUE(site.NavigateTo("about:blank"));
  WebKitWebView* view = site.GetWebBrowser();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(PumpUntil([&] {
    const char* uri = webkit_web_view_get_uri(view);
    return uri && std::string(uri) == "about:blank";
  }));

  // No host to activate in: the first call fails, and it was the one call
  // that counts: a host that turns up later gets no view.
  EXPECT_FALSE(site.ActivateBrowser());
  site.hostWindow = host.fixed();
  EXPECT_TRUE(site.ActivateBrowser());
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(view)), nullptr);
  EXPECT_EQ(site.FindDocumentWindow(), nullptr);
  // Active but not placed anywhere: the rectangle is refused and kept.
  EXPECT_FALSE(site.SetBrowserRect({0, 0, 10, 10}));
  EXPECT_EQ(site.objectRect, (Rect{1, 2, 3, 4}));
}

TEST_F(BrowserSiteTest, ActivatesOverTheGivenRectangleOrTheWholeClientArea) {
  struct Case {
    Rect before;
    Rect expected;
  } cases[] = {
      {{}, {0, 0, 400, 300}},
      {{0, 0, 0, 50}, {0, 0, 400, 300}},  // no width counts as empty
      {{10, 20, 110, 220}, {10, 20, 110, 220}},
  };
  for (const Case& c : cases) {
    TestSite site(session, host.fixed());
    site.objectRect = c.before;
    ASSERT_TRUE(site.ActivateBrowser());
    GtkWidget* view = GTK_WIDGET(site.GetWebBrowser());
    EXPECT_EQ(gtk_widget_get_parent(view), host.fixed());
    EXPECT_EQ(site.FindDocumentWindow(), view);
    EXPECT_EQ(site.objectRect, c.expected);
    EXPECT_TRUE(PumpUntil([&] { return AllocationOf(view) == c.expected; }, 3000))
        << "at " << AllocationOf(view).left << "," << AllocationOf(view).top << " size "
        << AllocationOf(view).Width() << "x" << AllocationOf(view).Height();
  }
}

// Dialogs activate their site while they are built, before they are shown.
TEST(ClientRectTest, ReadsTheClientSizeBeforeTheWindowIsShown) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 240);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), fixed);
  EXPECT_EQ(browser::ClientRectOf(fixed), (Rect{0, 0, 320, 240}));  // the window's size
  gtk_widget_set_size_request(fixed, 500, 400);
  EXPECT_EQ(browser::ClientRectOf(fixed), (Rect{0, 0, 500, 400}));  // the layout's own
  gtk_widget_show_all(window);
  EXPECT_TRUE(PumpUntil([&] { return browser::ClientRectOf(fixed) == Rect{0, 0, 500, 400}; }, 3000));
  gtk_widget_destroy(window);
  EXPECT_EQ(browser::ClientRectOf(nullptr), Rect{});
}

TEST_F(BrowserSiteTest, StaysHiddenUntilTheFirstDocumentThenTakesPlacementRect) {
  server.Page("/login", "<html><body style='background:#36c'><h1>login</h1></body></html>");
  TestSite site(session, host.fixed());
  ASSERT_TRUE(site.ActivateBrowser());
  GtkWidget* view = GTK_WIDGET(site.GetWebBrowser());
  site.placementRect = {20, 30, 220, 180};
  ASSERT_TRUE(site.SetBrowserRect({}));
  EXPECT_FALSE(gtk_widget_get_visible(view));
  ASSERT_TRUE(site.NavigateTo(server.Url("/login")));

  ASSERT_TRUE(PumpUntil([&] { return !site.completes.empty(); }));
  EXPECT_EQ(site.completes, std::vector<std::string>{server.Url("/login")});
  EXPECT_EQ(site.visibleAtComplete, std::vector<bool>{false});
  EXPECT_TRUE(gtk_widget_get_visible(view));
  EXPECT_EQ(site.objectRect, site.placementRect);
  EXPECT_TRUE(PumpUntil([&] { return AllocationOf(view) == site.placementRect; }, 3000));
  Screenshot("site-after-first-document");
}

TEST_F(BrowserSiteTest, BeforeNavigateSeesEveryNavigationFramesIncluded) {
  server.Page("/frames", "<html><body><iframe src='/child'></iframe></body></html>");
  server.Page("/child", "<html><body><a id='next' href='/next' target='_top'>next</a></body></html>");
  server.Page("/next", "<html><body>next</body></html>");
  TestSite site(session, host.fixed());
  ASSERT_TRUE(site.ActivateBrowser());
  site.NavigateTo(server.Url("/frames"));
  ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 1; }));
  SpinFor(200);
  EXPECT_EQ(site.navigations, (std::vector<std::string>{server.Url("/frames"), server.Url("/child")}));
  EXPECT_EQ(site.completes, std::vector<std::string>{server.Url("/frames")});

  // A navigation the page starts itself goes through the hook as well.
  Eval(site.GetWebBrowser(),
       "document.querySelector('iframe').contentDocument.getElementById('next').click()");
  ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 2; }));
  EXPECT_EQ(site.navigations.back(), server.Url("/next"));
  EXPECT_EQ(site.completes.back(), server.Url("/next"));
}

TEST_F(BrowserSiteTest, CancelStopsTheNavigationBeforeAnyRequest) {
  server.Page("/start", "<html><body>start</body></html>");
  server.Page("/redirects",
              "<html><body><script>location.href = '/blocked?play_gamecode=1';</script></body></html>");
  server.Page("/framed", "<html><body><iframe src='/blocked'></iframe></body></html>");
  server.Page("/blocked", "<html><body>must not load</body></html>");
  server.Redirect("/moved", "/blocked");
  struct Case {
    const char* name;
    const char* first;  // loaded first, not cancelled
    const char* then;   // where the host navigates next, if anywhere
  } cases[] = {
      {"host navigation", "/start", "/blocked"},
      {"page script", "/redirects", nullptr},
      {"sub-frame", "/framed", nullptr},
      {"server redirect", "/start", "/moved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSite site(session, host.fixed());
    site.cancelPath = "/blocked";
    ASSERT_TRUE(site.ActivateBrowser());
    site.NavigateTo(server.Url(c.first));
    ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 1; }));
    if (c.then) {
      EXPECT_TRUE(site.NavigateTo(server.Url(c.then)));
    }
    ASSERT_TRUE(PumpUntil([&] { return site.navigations.back().find("/blocked") != std::string::npos; }));
    SpinFor(500);
    EXPECT_EQ(server.Hits("/blocked"), 0);
    // Still on the first page, and no document completed for the cancelled one.
    EXPECT_EQ(webkit_web_view_get_uri(site.GetWebBrowser()), server.Url(c.first));
    EXPECT_EQ(site.completes, std::vector<std::string>{server.Url(c.first)});
  }
}

TEST_F(BrowserSiteTest, SecondActivationConnectsNoSecondSink) {
  server.Page("/a", "<html><body>a</body></html>");
  server.Page("/b", "<html><body>b</body></html>");
  TestSite site(session, host.fixed());
  ASSERT_TRUE(site.ActivateBrowser());
  ASSERT_TRUE(site.ActivateBrowser());
  site.NavigateTo(server.Url("/a"));
  ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 1; }));
  site.NavigateTo(server.Url("/b"));
  ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 2; }));
  SpinFor(300);
  const std::vector<std::string> both{server.Url("/a"), server.Url("/b")};
  EXPECT_EQ(site.navigations, both);
  EXPECT_EQ(site.completes, both);
}

TEST_F(BrowserSiteTest, DialogPagesShowNoScrollBars) {
  server.Page("/tall", "<html><body><div style='width:2000px;height:3000px'>tall</div></body></html>");
  auto scrollBarWidth = [&](bool scrollBars) {
    TestSite site(session, host.fixed(), scrollBars);
    site.ActivateBrowser();
    site.NavigateTo(server.Url("/tall"));
    EXPECT_TRUE(PumpUntil([&] { return site.completes.size() == 1; }));
    SpinFor(200);
    return Eval(site.GetWebBrowser(), "String(window.innerWidth - document.documentElement.clientWidth)");
  };
  EXPECT_NE(scrollBarWidth(true), "0");  // the page would have them
  EXPECT_EQ(scrollBarWidth(false), "0");
}

TEST_F(BrowserSiteTest, FailedNavigationCompletesOnceWithItsAddress) {
  const std::string dead = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/login";
  TestSite site(session, host.fixed());
  site.placementRect = {0, 0, 300, 200};
  ASSERT_TRUE(site.ActivateBrowser());
  site.SetBrowserRect({});
  site.NavigateTo(dead);
  // WebKit ends the failed load, then loads its error page for the address:
  // the host hears of one document, the error page, and shows it.
  ASSERT_TRUE(PumpUntil([&] { return !site.completes.empty(); }));
  SpinFor(500);
  EXPECT_EQ(site.completes, std::vector<std::string>{dead});
  EXPECT_EQ(site.navigations, std::vector<std::string>{dead});
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(site.GetWebBrowser())));
}

TEST_F(BrowserSiteTest, ALinkToANewWindowOpensOneSharingTheSession) {
  server.Page(
      "/login",
      "<html><body><script>document.cookie = 'player=p2; path=/';</script>"
      "<a id='register' href='/register' target='_blank' style='font-size:30px'>register</a></body></html>");
  server.Page("/register",
              "<html><body><script>document.title = document.cookie;</script>form</body></html>");
  TestSite site(session, host.fixed());
  site.placementRect = {0, 0, 400, 300};
  ASSERT_TRUE(site.ActivateBrowser());
  site.NavigateTo(server.Url("/login"));
  ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 1; }));
  ClickElement(site.GetWebBrowser(), "#register", 1);
  ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(server.Url("/register")).size() == 1; }));
  WebKitWebView* opened = WindowsShowing(server.Url("/register")).front().second;
  EXPECT_TRUE(
      PumpUntil([&] { return Eval(opened, "document.title").find("player=p2") != std::string::npos; }));
  // The site itself stays on its page.
  EXPECT_EQ(site.completes, std::vector<std::string>{server.Url("/login")});
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(opened)));
}

// A derived site adds its script channel before the view exists; the page's
// side of it (a script of the channel's world) then reaches the host from the
// first document on. The page's own scripts cannot see the channel, and once
// the channel is gone nothing reaches its handler, while the view goes on.
constexpr const char* kProbeWorld = "mrln-test-probe";

TEST_F(BrowserSiteTest, DerivedSiteConfiguresItsChannelBeforeTheViewIsMade) {
  struct ChannelSite : TestSite {
    using TestSite::TestSite;
    void ConfigureUserContent(WebKitUserContentManager* manager) override {
      ++configured;
      channel =
          std::make_unique<browser::ScriptChannel>(manager, "probe", kProbeWorld, [this](JSCValue* value) {
            char* text = jsc_value_to_string(value);
            messages.push_back(text);
            g_free(text);
          });
      channel->AddScript("window.webkit.messageHandlers.probe.postMessage(location.pathname);",
                         WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
    }
    int configured = 0;
    std::vector<std::string> messages;
    std::unique_ptr<browser::ScriptChannel> channel;
  };
  server.Page("/chat", "<html><body>chat</body></html>");
  ChannelSite site(session, host.fixed());
  ASSERT_TRUE(site.ActivateBrowser());
  site.NavigateTo(server.Url("/chat"));
  ASSERT_TRUE(PumpUntil([&] { return site.completes.size() == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return !site.messages.empty(); }, 3000));
  EXPECT_EQ(site.messages, std::vector<std::string>{"/chat"});
  EXPECT_EQ(site.configured, 1);
  ASSERT_TRUE(site.channel->IsOpen());
  WebKitWebView* view = site.GetWebBrowser();
  const std::string probe = "typeof (window.webkit && window.webkit.messageHandlers.probe)";
  EXPECT_EQ(Eval(view, probe), "undefined");  // the page's own world
  EXPECT_EQ(Eval(view, probe, kProbeWorld), "object");

  site.channel.reset();
  EXPECT_TRUE(PumpUntil([&] { return Eval(view, probe, kProbeWorld) == "undefined"; }, 3000));
  site.messages.clear();
  LoadWatch watch(view);
  site.NavigateTo(server.Url("/chat"));
  ASSERT_TRUE(watch.WaitFor(1));
  // A script's round trip to the page: what the page posted while it loaded
  // comes in before the answer.
  Eval(view, "1");
  EXPECT_TRUE(site.messages.empty());
}

}  // namespace
