// The login window as the player meets it, in the GUI bench: real pages from
// a local server or the platform simulator, real pointer and key input
// (xdotool) and the window manager's own moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "browser/BrowserSession.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "login/CRidiziLogin.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Pixels.h"
#include "tests/support/SimClient.h"
#include "tests/support/XInput.h"
#include "ui/LoadPngImage.h"

// These bring in Xlib, whose macros (None, Bool, Status) clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include "browser/tests/BrowserTestSupport.h"
#include "tests/support/XWindowState.h"

namespace {

using browser_test::Eval;
using browser_test::SpinFor;
using browser_test::TestServer;
using login::CRidiziLogin;
using platform::Rect;
using testing_support::PumpUntil;

// Points the launcher's platform address somewhere else for one test.
class ScopedPlatformUrl {
 public:
  explicit ScopedPlatformUrl(const std::string& url) {
    if (const char* old = std::getenv("VEX_PLATFORM_URL")) old_ = old;
    ::setenv("VEX_PLATFORM_URL", url.c_str(), 1);
  }
  ~ScopedPlatformUrl() {
    if (old_.empty()) {
      ::unsetenv("VEX_PLATFORM_URL");
    } else {
      ::setenv("VEX_PLATFORM_URL", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

constexpr const char* kFormPage =
    "<html><body style='margin:0;background:#234'>"
    "<input id=a style='position:absolute;left:200px;top:150px'>"
    "<input id=b style='position:absolute;left:200px;top:190px'>"
    "<input id=c style='position:absolute;left:200px;top:230px'></body></html>";

// A login window shown at a known place on a page of a local server, with a
// counting version check that also notes whether the page was hidden then.
class LoginWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MRLN_REQUIRE_DISPLAY();
    server.Page("/mini/login.html", kFormPage);
    platformUrl = std::make_unique<ScopedPlatformUrl>(server.Url(""));
    // After the platform's address is set: the session allows its host.
    session = std::make_unique<browser::BrowserSession>();
    login = std::make_unique<CRidiziLogin>(*session, nullptr, [this] {
      ++versionChecks;
      pageHiddenDuringCheck = !gtk_widget_get_visible(View());
    });
  }

  void Show() {
    ASSERT_TRUE(login->Create());
    EXPECT_FALSE(gtk_widget_get_visible(View())) << "the page shows before it has loaded";
    login->SetWindowPos(100, 100);
    login->ShowWindow(true);
    login->Present();
    ASSERT_TRUE(PumpUntil([&] { return versionChecks == 1 && gtk_widget_get_visible(View()); }));
    SpinFor(300);
  }

  GtkWidget* View() const { return login->GetBrowserSite()->FindDocumentWindow(); }
  WebKitWebView* WebView() const { return WEBKIT_WEB_VIEW(View()); }

  // The window's top-left corner on the screen.
  std::pair<int, int> Origin() const {
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(login->GetWidget()), &x, &y);
    return {x, y};
  }

  TestServer server;
  std::unique_ptr<ScopedPlatformUrl> platformUrl;
  std::unique_ptr<browser::BrowserSession> session;
  std::unique_ptr<CRidiziLogin> login;
  int versionChecks = 0;
  bool pageHiddenDuringCheck = false;
};

void Click(int x, int y) {
  EXPECT_TRUE(testing_support::XClick(x, y)) << "xdotool failed";
}

TEST_F(LoginWindowTest, SkinnedOutlineButtonsAndVersionText) {
  Show();
  const Rect window = login->GetWindowRect();
  EXPECT_EQ(window.Width(), 666);
  EXPECT_EQ(window.Height(), 403);
  GtkWindow* gtkWindow = login->GetGtkWindow();
  EXPECT_EQ(gtk_window_get_title(gtkWindow), app::LoadString(app::IDS_PRODUCT_NAME));
  EXPECT_FALSE(gtk_window_get_decorated(gtkWindow));
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(gtkWindow));
  EXPECT_EQ(testing_support::XOpacity255(login->GetWidget()), 250);  // as the X server has it
  EXPECT_EQ(login->MinimizeButton().GetRect(), Rect::FromSize(601, 1, 20, 20));
  EXPECT_EQ(login->CloseButton().GetRect(), Rect::FromSize(636, 0, 25, 25));

  // The X shape follows the artwork: see-through exactly where it is green.
  auto art = ui::LoadBitmapImage(129);
  ASSERT_TRUE(art);
  GdkWindow* gdk = gtk_widget_get_window(login->GetWidget());
  Display* display = GDK_WINDOW_XDISPLAY(gdk);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display, GDK_WINDOW_XID(gdk), ShapeBounding, &count, &ordering);
  auto inShape = [&](int x, int y) {
    for (int i = 0; i < count; ++i)
      if (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
          y < rects[i].y + rects[i].height)
        return true;
    return false;
  };
  int greenSeen = 0;
  for (int y = 0; y < 403; y += 3) {
    for (int x = 0; x < 666; x += 3) {
      const bool green = (testing_support::Pixel(art->Surface(), x, y) & 0xFFFFFF) == 0x00FF00;
      greenSeen += green;
      ASSERT_EQ(inShape(x, y), !green) << "at " << x << "," << y;
    }
  }
  EXPECT_FALSE(inShape(0, 0));
  EXPECT_FALSE(inShape(665, 402));
  if (rects) XFree(rects);
  EXPECT_GT(greenSeen, 100);

  // The version text of the running program, in gold at the bottom right.
  EXPECT_EQ(login->GetVersionText(), app::GetFileVersionText(platform::GetModuleFileName()));
  // Painted over the bare artwork, it changes pixels only in its own place
  // and tints them gold (red over blue).
  platform::CairoSurfacePtr canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 666, 403));
  {
    platform::CairoPtr cr(cairo_create(canvas.get()));
    login->PaintClient(cr.get());
  }
  int changed = 0, gold = 0, outside = 0;
  for (int y = 0; y < 403; ++y) {
    for (int x = 0; x < 666; ++x) {
      const std::uint32_t p = testing_support::Pixel(canvas.get(), x, y);
      if ((p & 0xFFFFFF) == (testing_support::Pixel(art->Surface(), x, y) & 0xFFFFFF)) continue;
      ++changed;
      if (x < 606 || y < 370 || y >= 401) ++outside;
      gold += static_cast<int>((p >> 16) & 0xFF) > static_cast<int>(p & 0xFF) + 40;
    }
  }
  EXPECT_GT(changed, 20) << "no version text";
  EXPECT_EQ(outside, 0);
  EXPECT_GT(gold, changed / 2);
  browser_test::Screenshot("login-window-layout");

  const auto [x, y] = Origin();
  Click(x + 601 + 10, y + 1 + 10);
  EXPECT_TRUE(PumpUntil([&] { return login->IsIconic(); }, 5000)) << "the minimize button did nothing";
}

TEST_F(LoginWindowTest, EveryNavigationIsShownAndOnlyTheGameCodeHandsOver) {
  Show();
  EXPECT_TRUE(pageHiddenDuringCheck);
  const Rect placement{0, 22, 666, 383};
  EXPECT_EQ(login->GetBrowserSite()->placementRect, placement);
  EXPECT_EQ(login->GetBrowserSite()->objectRect, placement);
  EXPECT_EQ(login->GetBrowserSite()->LastNavigationAddress(), server.Url("/mini/login.html"));

  server.Page("/news.html", "<p>news</p>");
  server.Page("/game/PLAY_GAMECODE", "<p>not the game</p>");
  server.Page("/game/play_gamecode", "<p>the game</p>");
  const struct {
    const char* path;
    const char* query;
    bool handOver;
  } cases[] = {
      {"/news.html", "?server_id=4&", false},
      {"/game/PLAY_GAMECODE", "?server_id=4&", false},
      {"/game/play_gamecode", "?server_id=4&gkey=mrln", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string url = server.Url(std::string(c.path) + c.query);
    browser_test::LoadWatch watch(WebView());
    login->GetBrowserSite()->NavigateTo(url);
    if (c.handOver) {
      ASSERT_TRUE(PumpUntil([&] { return !login->IsWindowVisible(); }, 10000)) << "the window did not end";
      SpinFor(300);
      EXPECT_EQ(login->GetGameCodeAddress(), url);
      EXPECT_EQ(server.Hits(c.path), 0) << "the hand-over navigation was not cancelled";
    } else {
      ASSERT_TRUE(watch.WaitFor(1));
      EXPECT_TRUE(login->IsWindowVisible());
      EXPECT_EQ(login->GetGameCodeAddress(), "");
      EXPECT_EQ(server.Hits(c.path), 1);
      EXPECT_EQ(login->GetBrowserSite()->objectRect, placement);
    }
    EXPECT_EQ(login->GetBrowserSite()->LastNavigationAddress(), url);
  }
  EXPECT_EQ(versionChecks, 1) << "the version check runs for the first document only";
}

// Answers the close prompt with a real click on one of its buttons as soon as
// it shows; notes that it showed.
struct PromptAnswer {
  bool ok;
  bool seen = false;
  static GtkWidget* ShownBox() {
    GList* all = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* it = all; it; it = it->next) {
      const char* title = gtk_window_get_title(GTK_WINDOW(it->data));
      if (title && std::string(title) == "关闭提示" && gtk_widget_get_mapped(GTK_WIDGET(it->data)))
        box = GTK_WIDGET(it->data);
    }
    g_list_free(all);
    return box;
  }
  static gboolean Try(gpointer data) {
    auto* self = static_cast<PromptAnswer*>(data);
    GtkWidget* box = ShownBox();
    if (!box) return G_SOURCE_CONTINUE;
    self->seen = true;
    SpinFor(300);
    browser_test::Screenshot("login-close-prompt");
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(box), &x, &y);
    // OK at (36, 66) and Cancel at (138, 66), 82 x 34 each.
    Click(x + (self->ok ? 36 : 138) + 41, y + 66 + 17);
    return G_SOURCE_REMOVE;
  }
};

TEST_F(LoginWindowTest, CancellingTheClosePromptLeavesEverything) {
  Show();
  login::WebFormLogin* site = login->GetBrowserSite();
  const std::string page = webkit_web_view_get_uri(WebView());
  const std::string last = login->GetBrowserSite()->LastNavigationAddress();

  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "close button" : "window manager's close");
    PromptAnswer answer{false};
    const guint source = g_timeout_add(200, &PromptAnswer::Try, &answer);
    if (byButton) {
      const auto [x, y] = Origin();
      Click(x + 636 + 12, y + 12);
    } else {
      // The window manager's close (openbox binds it to Alt+F4).
      login->Present();
      EXPECT_TRUE(PumpUntil([&] { return login->IsActive(); }, 5000));
      EXPECT_TRUE(testing_support::RunXdotool({"key", "alt+F4"}));
    }
    PumpUntil([&] { return answer.seen; }, 10000);
    if (!answer.seen) g_source_remove(source);
    ASSERT_TRUE(answer.seen) << "no close prompt";
    EXPECT_TRUE(PumpUntil([] { return PromptAnswer::ShownBox() == nullptr; }, 5000));
    EXPECT_TRUE(login->IsWindowVisible());
    EXPECT_EQ(login->GetBrowserSite(), site);
    EXPECT_TRUE(gtk_widget_get_visible(View()));
    EXPECT_EQ(webkit_web_view_get_uri(WebView()), page);
    EXPECT_EQ(login->GetBrowserSite()->LastNavigationAddress(), last);
    EXPECT_EQ(login->GetGameCodeAddress(), "");
  }
}

TEST_F(LoginWindowTest, PressesInTheTopBandDragAlsoOverThePage) {
  Show();
  const struct {
    const char* what;
    int x, y;
    bool moves;
  } cases[] = {
      {"page inside the top band", 300, 30, true},
      {"title strip", 200, 15, true},
      {"page below the band", 300, 100, false},
      {"close button", 636 + 12, 12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    login->SetWindowPos(100, 100);
    ASSERT_TRUE(PumpUntil([&] { return Origin() == std::make_pair(100, 100); }, 3000));
    const int x = 100 + c.x, y = 100 + c.y;
    // Off the button before the release, so a press there never clicks.
    ASSERT_TRUE(testing_support::XDrag(x, y, 60, 50));
    if (c.moves) {
      EXPECT_TRUE(PumpUntil([&] { return Origin() == std::make_pair(160, 150); }))
          << Origin().first << "," << Origin().second;
    } else {
      // XDrag came back after a round trip through the X server: the press,
      // the moves and the release were handled, and the window stayed.
      EXPECT_EQ(Origin(), std::make_pair(100, 100));
    }
  }
}

TEST_F(LoginWindowTest, TabAndEditKeysReachThePage) {
  Show();
  Eval(WebView(), "document.getElementById('a').value='hello';document.getElementById('a').focus();1");
  // The page has lost the keyboard focus to the window itself.
  gtk_window_set_focus(login->GetGtkWindow(), nullptr);
  auto value = [&](const char* id) {
    return Eval(WebView(), std::string("document.getElementById('") + id + "').value");
  };
  ASSERT_TRUE(
      testing_support::RunXdotool({"key", "--delay", "150", "ctrl+a", "ctrl+c", "Tab", "ctrl+v", "v"}));
  EXPECT_TRUE(PumpUntil([&] { return value("b") == "hellov"; }, 5000)) << "b: " << value("b");
  ASSERT_TRUE(testing_support::RunXdotool({"key", "--delay", "150", "ctrl+a", "ctrl+x", "Tab", "ctrl+v"}));
  EXPECT_TRUE(PumpUntil([&] { return value("c") == "hellov"; }, 5000)) << "c: " << value("c");
  EXPECT_EQ(value("b"), "");
  EXPECT_EQ(value("a"), "hello");
  EXPECT_TRUE(login->IsWindowVisible());

  // A key the page leaves alone ends the window, without a hand-over.
  ASSERT_TRUE(testing_support::RunXdotool({"key", "Escape"}));
  EXPECT_TRUE(PumpUntil([&] { return !login->IsWindowVisible(); }, 5000));
  EXPECT_EQ(login->GetGameCodeAddress(), "");
}

// The whole run against the platform simulator: the page logs in by itself,
// and the modal run ends with the game address.
TEST(LoginWindowSimulatorTest, ThePageLogsInAndTheModalRunEndsWithTheGameAddress) {
  MRLN_REQUIRE_DISPLAY();
  testing_support::SimProcess sim({"--auto-login", "3"});
  ScopedPlatformUrl url(sim.baseUrl());
  int checks = 0;
  browser::BrowserSession session;
  CRidiziLogin login(session, nullptr, [&] { ++checks; });
  // A stuck page must not hang the test.
  const guint guard = g_timeout_add_seconds(
      60,
      [](gpointer l) {
        static_cast<CRidiziLogin*>(l)->EndDialog(-2);
        return G_SOURCE_REMOVE;
      },
      &login);
  const int result = login.DoModal();
  if (result != -2) g_source_remove(guard);
  ASSERT_EQ(result, platform::IDOK);
  const std::string address = login.GetGameCodeAddress();
  EXPECT_EQ(address.rfind(sim.baseUrl() + "/game/play_gamecode?", 0), 0u) << address;
  EXPECT_NE(address.find("server_id=3&"), std::string::npos) << address;
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(sim.RequestsTo("/game/play_gamecode").empty()) << "the hand-over left the login window";
}

// Frames of another site on the platform's page try to make their own host
// the game page, one of them sending no referrer; only the page's own
// choice hands over.
TEST(LoginWindowSimulatorTest, OnlyThePlatformsOwnPagesPickTheGame) {
  MRLN_REQUIRE_DISPLAY();
  testing_support::SimProcess sim;
  ScopedPlatformUrl url(sim.baseUrl());
  browser::BrowserSession session;
  CRidiziLogin login(session, nullptr, [] {});
  ASSERT_TRUE(login.Create());
  login.ShowWindow(true);
  login.GetBrowserSite()->NavigateTo(sim.baseUrl() + "/hostile/handover-frame.html");
  ASSERT_TRUE(PumpUntil([&] { return !login.GetGameCodeAddress().empty(); }, 30000));
  EXPECT_EQ(login.GetGameCodeAddress(), sim.baseUrl() + "/game/play_gamecode?server_id=2&gkey=own");
  EXPECT_TRUE(sim.RequestsTo("/game/play_gamecode").empty()) << "a hand-over left the login window";
}

}  // namespace
