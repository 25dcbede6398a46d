// The main window on the GUI bench: a real window manager, a tray panel that
// reserves 32 pixels at the bottom (work area 1280 x 768 at (0, 0)) and the
// bench's simulator as the platform. The program runs on a private session
// bus, where no StatusNotifierWatcher is until a test starts one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/BrowserSession.h"
#include "core/LauncherProtocol.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "gamewnd/CRidiziDlg.h"
#include "gamewnd/CacheCleaner.h"
#include "gamewnd/tests/TrayMenuInput.h"
#include "platform/GlobalHotKeys.h"
#include "platform/Screen.h"
#include "platform/UiThread.h"
#include "platform/WebContext.h"
#include "platform/WindowMessages.h"
#include "tests/support/DebugLines.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Pixels.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStatusNotifierWatcher.h"
#include "tests/support/XInput.h"

// Last: Xlib defines macros (None, Bool) that clash with the test framework.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "tests/support/XWindowState.h"

namespace {

using namespace gamewnd;
using namespace protocol;
using platform::Rect;
using testing_support::PumpUntil;

struct FakeChat : VipChatLink {
  int hides = 0;
  int shows = 0;
  void Hide() override {
    ++hides;
    shown = false;
  }
  void ShowBelowNoticeButton() override {
    ++shows;
    shown = true;
  }
  bool IsShown() const override { return shown; }
  bool shown = false;
  std::string AgentName() const override { return agentName; }
  void SetMuted(bool m) override { muted = m; }
  bool IsMuted() const override { return muted; }
  bool muted = false;
  std::string agentName;
};

// The main window with its prompts answered by the test and the completion
// commands counted.
// The window's own session comes first and goes last.
struct WithSession {
  browser::BrowserSession session;
};
class TestDlg : private WithSession, public CRidiziDlg {
 public:
  TestDlg(std::string handOver, FakeChat** chat, std::string* chatAddress)
      : CRidiziDlg(
            session, [handOver](platform::Window*) { return handOver; },
            [chat, chatAddress](platform::Window*, NoticeButtonRect, const std::string& address) {
              auto fake = std::make_unique<FakeChat>();
              *chat = fake.get();
              *chatAddress = address;
              return std::unique_ptr<VipChatLink>(std::move(fake));
            }) {}
  platform::LRESULT WindowProc(unsigned message, platform::WPARAM w, platform::LPARAM l) override {
    if (message == platform::WM_COMMAND && platform::LoWord(w) == ID_CACHE_CLEANED) {
      ++cacheCleaned;
      // The cleaner waits for this answer: look at the mask as the X server
      // has it once the window manager has shown and placed it.
      ui::CMenbanDlg* mask = Mask();
      maskShownWhileCleaning = mask->IsWindowVisible() && mask->HasTimer(ui::CMenbanDlg::kAnimationTimer);
      auto look = [&] {
        GdkWindow* gdk = gtk_widget_get_window(mask->GetWidget());
        if (!gdk || !gtk_widget_get_mapped(mask->GetWidget())) return false;
        int x = 0, y = 0;
        gdk_window_get_origin(gdk, &x, &y);
        maskRect = Rect::FromSize(x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
        maskOpacity = testing_support::XOpacity255(mask->GetWidget()).value_or(-1);
        GdkWindow* main = gtk_widget_get_window(GetWidget());
        gdk_window_get_origin(main, &x, &y);
        return maskRect == Rect::FromSize(x, y, gdk_window_get_width(main), gdk_window_get_height(main));
      };
      testing_support::PumpUntil(look, 5000);
    }
    const platform::LRESULT result = CRidiziDlg::WindowProc(message, w, l);
    // Each tick of the flash timer that lights the button is one flash.
    if (message == platform::WM_TIMER && w == kTimerFlashOn && Vip().Button().GetHighlight() == 1) ++flashes;
    return result;
  }
  int flashes = 0;
  int promptAnswer = platform::IDCANCEL;
  std::vector<std::string> prompts;
  int cacheCleaned = 0;
  bool maskShownWhileCleaning = false;
  int maskOpacity = -1;
  Rect maskRect;

 protected:
  int ShowPrompt(const std::string& caption, const std::string& text) override {
    prompts.push_back(caption + "|" + text);
    return promptAnswer;
  }
  void RestartLauncher() override { prompts.push_back("restart"); }
};

std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

Rect Allocation(GtkWidget* widget) {
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return Rect::FromSize(a.x, a.y, a.width, a.height);
}

Rect RootRect(platform::Window& w) {
  GdkWindow* gdk = gtk_widget_get_window(w.GetWidget());
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  return Rect::FromSize(x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    MRLN_REQUIRE_DISPLAY();
    const char* base = std::getenv("VEX_PLATFORM_URL");
    if (!base) GTEST_SKIP() << "needs the GUI bench";
    std::filesystem::create_directories(std::filesystem::path(app::SettingsFilePath()).parent_path());
    ASSERT_TRUE(app::WriteSetting("Setting", "screentoggle", "F10"));
    ASSERT_TRUE(app::WriteSetting("Setting", "fullscreen", "F11"));
    ASSERT_TRUE(app::WriteSetting("Setting", "screenshots", "Ctrl+Shift+A"));
    dlg = std::make_unique<TestDlg>(
        std::string(base) + "/game/play_gamecode?server_id=2&gkey=mrln&account=p1", &chat, &chatAddress);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(true);
    ASSERT_TRUE(PumpUntil([&] { return RootRect(*dlg).Width() == 1280 && dlg->IsZoomed(); }, 5000));
  }
  void TearDown() override {
    dlg.reset();
    otherProgram.reset();
    if (other) gtk_widget_destroy(other);
  }
  // Another program's window in front.
  void ActivateOther() {
    if (!otherProgram)
      otherProgram = std::make_unique<testing_support::OtherProgramWindow>(900, 300, 200, 100);
    ASSERT_TRUE(otherProgram->Activate());
    ASSERT_TRUE(PumpUntil([&] { return !dlg->IsActive(); }, 10000));
  }
  void ActivateMain() {
    dlg->Present();
    ASSERT_TRUE(PumpUntil([&] { return dlg->IsActive(); }, 10000));
  }
  void Key(const char* key) { ASSERT_TRUE(testing_support::RunXdotool({"key", key})); }
  // Types `key`, then F8 on a grab of the test's own; the X server delivers
  // in order, so once F8 has come `key` has been handled too.
  void KeyThenSentinel(const char* key) {
    bool seen = false;
    platform::GlobalHotKeys sentinel([&](int) { seen = true; });
    ASSERT_EQ(sentinel.Register(1, 0, 119), platform::HotKeyGrab::kGrabbed);
    ASSERT_TRUE(testing_support::RunXdotool({"key", key, "F8"}));
    ASSERT_TRUE(PumpUntil([&] { return seen; }, 10000)) << "the sentinel key never came";
  }
  void WaitLayoutSettled(int width) {
    ASSERT_TRUE(PumpUntil([&] { return dlg->Button(IDC_CLOSE)->GetRect().left == width - 28; }, 10000));
  }
  // A real click at a point of the window's client area.
  void ClickAt(int x, int y, int count = 1) {
    const Rect r = RootRect(*dlg);
    ASSERT_TRUE(testing_support::XClick(r.left + x, r.top + y, 1, count));
  }
  void ClickButton(unsigned id) {
    const Rect b = dlg->Button(id)->GetRect();
    ClickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  // Drags the title strip with the real pointer from (x, y) by (dx, dy).
  void DragStrip(int x, int y, int dx, int dy) {
    const Rect r = RootRect(*dlg);
    ASSERT_TRUE(testing_support::XDrag(r.left + x, r.top + y, dx, dy));
  }
  void Restore() {
    ClickButton(IDC_RESTORE);
    ASSERT_TRUE(PumpUntil([&] { return !dlg->IsZoomed() && RootRect(*dlg).Width() == 1000; }, 10000));
    WaitLayoutSettled(1000);
  }

  testing_support::TempHome home;
  std::unique_ptr<TestDlg> dlg;
  FakeChat* chat = nullptr;
  std::string chatAddress;
  std::unique_ptr<testing_support::OtherProgramWindow> otherProgram;
  GtkWidget* other = nullptr;
};

TEST_F(MainWindow, StartsFittedToTheWorkAreaWithItsChromeInPlace) {
  EXPECT_EQ(dlg->HandOverKey(), "2");
  EXPECT_EQ(RootRect(*dlg), platform::GetWorkArea());
  EXPECT_EQ(platform::GetWorkArea(), Rect::FromSize(0, 0, 1280, 768));
  WaitLayoutSettled(1280);
  const struct {
    unsigned id;
    Rect rect;
  } places[] = {
      {IDC_CLOSE, {1252, 3, 1280, 29}},    {IDC_RESTORE, {1223, 3, 1251, 29}},
      {IDC_MINIMIZE, {1194, 3, 1222, 29}}, {IDC_FULLSCREEN, {1119, 3, 1178, 27}},
      {IDC_BOSSKEY, {1017, 3, 1114, 27}},  {IDC_CLEARCACHE, {934, 3, 1012, 27}},
      {IDC_REFRESH, {851, 3, 929, 27}},    {IDC_SERVER, {787, 3, 846, 27}},
  };
  for (const auto& p : places) {
    EXPECT_EQ(dlg->Button(p.id)->GetRect(), p.rect) << p.id;
    EXPECT_TRUE(dlg->Button(p.id)->IsWindowVisible()) << p.id;
  }
  EXPECT_FALSE(dlg->Button(IDC_MAXIMIZE)->IsWindowVisible());
  // Nothing else shows in the window: those eight and the game page.
  GList* children = gtk_container_get_children(GTK_CONTAINER(dlg->GetClientLayout()));
  int shown = 0;
  for (GList* it = children; it; it = it->next) shown += gtk_widget_get_visible(GTK_WIDGET(it->data)) ? 1 : 0;
  g_list_free(children);
  EXPECT_EQ(shown, 9);
  ASSERT_TRUE(PumpUntil([&] { return Allocation(dlg->GameView().GetWidget()) == Rect{0, 30, 1280, 768}; }));
  EXPECT_TRUE(dlg->Tray().Icon().IsAdded());

  // The worker resolved the VIP address for server 2 and the chat window was
  // made with it, escapes and all.
  ASSERT_TRUE(PumpUntil([&] { return chat != nullptr; }, 10000));
  EXPECT_NE(chatAddress.find(R"(\/vip\/chat.html?server_id=2)"), std::string::npos) << chatAddress;
}

TEST_F(MainWindow, DoubleClickOnTheStripRestoresAndMaximizes) {
  ClickAt(300, 10, 2);
  // Back to 1000 x 700 where it stood before: centred on the work area.
  ASSERT_TRUE(PumpUntil(
      [&] { return !dlg->IsZoomed() && RootRect(*dlg) == Rect::FromSize(140, 34, 1000, 700); }, 10000))
      << dlg->IsZoomed() << " " << Show(RootRect(*dlg));
  EXPECT_FALSE(dlg->IsZoomed());
  WaitLayoutSettled(1000);
  EXPECT_TRUE(dlg->Button(IDC_MAXIMIZE)->IsWindowVisible());
  EXPECT_FALSE(dlg->Button(IDC_RESTORE)->IsWindowVisible());

  ClickAt(300, 10, 2);
  ASSERT_TRUE(PumpUntil([&] { return dlg->IsZoomed() && RootRect(*dlg) == platform::GetWorkArea(); }, 10000))
      << dlg->IsZoomed() << " " << Show(RootRect(*dlg));
  WaitLayoutSettled(1280);
  EXPECT_TRUE(dlg->Button(IDC_RESTORE)->IsWindowVisible());
}

TEST_F(MainWindow, VipNoticeFlashesFiveTimesAndAClickStopsIt) {
  dlg->SendMessage(WM_VIP_NEW_MESSAGE);  // no notice button yet: nothing to flash
  EXPECT_FALSE(dlg->HasTimer(kTimerFlashOn));

  // The chat window keeps the name; the message only says it has one.
  ASSERT_TRUE(PumpUntil([&] { return chat != nullptr; }, 10000));
  const std::string name = "客服小美";
  chat->agentName = name;
  dlg->SendMessage(WM_VIP_AGENT_JOINED);
  ASSERT_TRUE(dlg->Vip().Button().HasWidget());
  EXPECT_EQ(dlg->Vip().Button().GetText(), name);
  EXPECT_EQ(dlg->Vip().Button().GetRect(), Rect::FromSize(1280 - 702, 3, 180, 24));
  ASSERT_TRUE(dlg->Vip().ButtonScreenRect());
  EXPECT_EQ(dlg->Vip().ButtonScreenRect()->left, 578);
  // The image's see-through corners show the title strip on the screen.
  platform::CairoSurfacePtr strip(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, kTitleHeight));
  {
    platform::CairoPtr cr(cairo_create(strip.get()));
    dlg->PaintClient(cr.get());
  }
  const Rect notice = dlg->Vip().Button().GetRect();
  const Rect onScreen = *dlg->Vip().ButtonScreenRect();
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{notice.Width() - 1, 0}, std::pair{0, notice.Height() - 1},
        std::pair{notice.Width() - 1, notice.Height() - 1}}) {
    const std::uint32_t expected =
        testing_support::Pixel(strip.get(), notice.left + x, notice.top + y) & 0xFFFFFF;
    EXPECT_TRUE(PumpUntil(
        [&] { return testing_support::ScreenPixel(onScreen.left + x, onScreen.top + y) == expected; }, 5000))
        << x << "," << y << ": " << std::hex
        << testing_support::ScreenPixel(onScreen.left + x, onScreen.top + y).value_or(0)
        << " on the screen, the strip has " << expected;
  }

  dlg->SendMessage(WM_VIP_NEW_MESSAGE);
  ASSERT_TRUE(
      PumpUntil([&] { return !dlg->HasTimer(kTimerFlashOn) && !dlg->HasTimer(kTimerFlashOff); }, 20000));
  EXPECT_EQ(dlg->flashes, 5);
  EXPECT_EQ(dlg->Vip().Button().GetHighlight(), 0);

  // A click while it flashes: the chat window shows and the flashing ends.
  dlg->SendMessage(WM_VIP_NEW_MESSAGE);
  ASSERT_TRUE(PumpUntil([&] { return dlg->Vip().Button().GetHighlight() == 1; }));
  ClickAt(notice.left + 90, notice.top + 12);
  EXPECT_TRUE(PumpUntil([&] { return chat->shows == 1; }, 5000));
  EXPECT_EQ(dlg->Vip().Button().GetHighlight(), 0);
  EXPECT_FALSE(dlg->HasTimer(kTimerFlashOn));
  EXPECT_FALSE(dlg->HasTimer(kTimerFlashOff));
}

TEST_F(MainWindow, BossKeyWorksFromAnotherWindowAndEnterEscNeverClose) {
  ActivateMain();
  Key("Return");
  KeyThenSentinel("Escape");
  EXPECT_TRUE(dlg->IsWindowVisible());

  ActivateOther();
  Key("F10");
  ASSERT_TRUE(PumpUntil([&] { return !dlg->IsWindowVisible(); }));
  Key("F10");
  ASSERT_TRUE(PumpUntil([&] { return dlg->IsWindowVisible(); }));

  // Minimized with the button, the boss key brings it back in its layout.
  ActivateMain();
  ClickButton(IDC_MINIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return dlg->IsIconic(); }, 10000));
  EXPECT_EQ(dlg->Modes().MinimizedByButton(), 1);
  Key("F10");
  ASSERT_TRUE(PumpUntil([&] { return !dlg->IsIconic() && dlg->IsZoomed() && dlg->IsWindowVisible(); }));
  EXPECT_EQ(dlg->Modes().MinimizedByButton(), 0);
}

// Hidden and shown again with the boss key, a window the player moved comes
// back to the pixel where it was.
TEST_F(MainWindow, BossKeyTwiceLeavesARestoredWindowWhereItWas) {
  Restore();
  const Rect before = RootRect(*dlg);
  DragStrip(300, 12, 240 - before.left, 54 - before.top);
  ASSERT_TRUE(PumpUntil([&] { return RootRect(*dlg) == Rect::FromSize(240, 54, 1000, 700); }, 5000))
      << Show(RootRect(*dlg));
  Key("F10");
  ASSERT_TRUE(PumpUntil([&] { return !gtk_widget_get_mapped(dlg->GetWidget()); }, 5000));
  Key("F10");
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(dlg->GetWidget()); }, 5000));
  testing_support::PumpFor(500);  // the window manager has had its say
  EXPECT_EQ(RootRect(*dlg), Rect::FromSize(240, 54, 1000, 700)) << Show(RootRect(*dlg));
  EXPECT_FALSE(dlg->IsZoomed());
}

// The cleaning mask lies exactly over the main window, also where the window
// reaches below the work area, at 229/255 opacity as the X server has it.
TEST_F(MainWindow, TheMaskCoversTheWindowAtItsOpacityAlsoPartlyBelowTheWorkArea) {
  Restore();
  const Rect before = RootRect(*dlg);
  DragStrip(300, 12, 200 - before.left, 300 - before.top);
  ASSERT_TRUE(PumpUntil([&] { return RootRect(*dlg).top == 300; }, 5000)) << Show(RootRect(*dlg));
  ASSERT_GT(RootRect(*dlg).bottom, platform::GetWorkArea().bottom);
  ClickButton(IDC_CLEARCACHE);
  ASSERT_TRUE(PumpUntil([&] { return dlg->cacheCleaned > 0; }, 20000));
  EXPECT_TRUE(dlg->maskShownWhileCleaning);
  EXPECT_EQ(dlg->maskOpacity, 229);
  EXPECT_EQ(dlg->maskRect, RootRect(*dlg)) << Show(dlg->maskRect) << " over " << Show(RootRect(*dlg));
  EXPECT_FALSE(dlg->Mask()->IsWindowVisible());
}

// The tooltip of the right-most button that has one stays on the screen.
TEST_F(MainWindow, ChromeTooltipsStayInsideTheWorkArea) {
  WaitLayoutSettled(1280);
  const Rect window = RootRect(*dlg);
  const Rect button = dlg->Button(IDC_FULLSCREEN)->GetRect();
  ASSERT_TRUE(testing_support::RunXdotool({"mousemove", std::to_string(window.left + button.right - 3),
                                           std::to_string(window.top + button.top + 12)}));
  GtkWidget* tip = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        GList* all = gtk_window_list_toplevels();
        for (GList* it = all; it; it = it->next) {
          GtkWidget* w = GTK_WIDGET(it->data);
          if (gtk_widget_get_mapped(w) &&
              gtk_window_get_type_hint(GTK_WINDOW(w)) == GDK_WINDOW_TYPE_HINT_TOOLTIP)
            tip = w;
        }
        g_list_free(all);
        return tip != nullptr;
      },
      6000))
      << "no tooltip";
  GdkWindow* gdk = gtk_widget_get_window(tip);
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const Rect shown = Rect::FromSize(x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
  const Rect area = platform::GetWorkArea();
  EXPECT_GT(shown.Width(), 60);
  EXPECT_TRUE(shown.left >= area.left && shown.top >= area.top && shown.right <= area.right &&
              shown.bottom <= area.bottom)
      << Show(shown);
}

TEST_F(MainWindow, FullScreenOnlyWhileActiveAndLeavingItEndsMaximized) {
  Restore();

  ActivateOther();
  KeyThenSentinel("F11");
  EXPECT_FALSE(dlg->Modes().IsFullScreen());

  ActivateMain();
  Key("F11");
  ASSERT_TRUE(PumpUntil([&] {
    return dlg->Modes().IsFullScreen() && RootRect(*dlg) == platform::GetScreenRect();
  })) << dlg->Modes().IsFullScreen()
      << " " << Show(RootRect(*dlg));
  EXPECT_FALSE(dlg->Button(IDC_CLOSE)->IsWindowVisible());
  ASSERT_TRUE(
      PumpUntil([&] { return Allocation(dlg->GameView().GetWidget()) == platform::GetScreenRect(); }));

  Key("F11");
  ASSERT_TRUE(PumpUntil([&] {
    return !dlg->Modes().IsFullScreen() && RootRect(*dlg) == platform::GetWorkArea();
  })) << dlg->Modes().IsFullScreen()
      << dlg->IsZoomed() << " " << Show(RootRect(*dlg));
  EXPECT_TRUE(PumpUntil([&] { return dlg->IsZoomed(); }));
  EXPECT_TRUE(dlg->Button(IDC_RESTORE)->IsWindowVisible());
  EXPECT_FALSE(dlg->Button(IDC_MAXIMIZE)->IsWindowVisible());
}

// F5 and the screenshot key belong to the launcher's windows only: with
// another program in front they reach that program and the launcher does
// nothing; with the launcher active F5 reloads the game page and the
// screenshot key saves a picture.
TEST_F(MainWindow, RefreshAndScreenshotKeysActOnlyInTheLaunchersWindows) {
  const auto bench = testing_support::SimClient::FromEnvironment();
  ASSERT_TRUE(bench);
  // The game page loaded (the simulator's log also holds earlier tests' loads).
  WebKitWebView* view = dlg->GameView().GetWebView();
  ASSERT_TRUE(PumpUntil(
      [&] {
        const char* uri = webkit_web_view_get_uri(view);
        return uri && std::string(uri).rfind("http", 0) == 0 && !webkit_web_view_is_loading(view);
      },
      20000));
  const std::size_t loads = bench->RequestsTo("/game/play_gamecode").size();

  otherProgram = std::make_unique<testing_support::OtherProgramWindow>(
      900, 300, 200, 100, testing_support::OtherProgramWindow::kRecordKeys);
  ActivateOther();
  KeyThenSentinel("F5");
  KeyThenSentinel("ctrl+shift+a");
  EXPECT_TRUE(PumpUntil(
      [&] {
        const std::string seen = otherProgram->KeysSeen();
        return seen.find("F5)") != std::string::npos &&
               (seen.find(", A)") != std::string::npos || seen.find(", a)") != std::string::npos);
      },
      10000))
      << "the other program got:\n"
      << otherProgram->KeysSeen();
  testing_support::PumpFor(300);  // a reload would have asked the simulator by now
  EXPECT_EQ(bench->RequestsTo("/game/play_gamecode").size(), loads);
  EXPECT_EQ(dlg->Notice().Text(), "");

  ActivateMain();
  Key("F5");
  EXPECT_TRUE(PumpUntil([&] { return bench->RequestsTo("/game/play_gamecode").size() > loads; }, 10000));
  ASSERT_TRUE(PumpUntil([&] { return !webkit_web_view_is_loading(dlg->GameView().GetWebView()); }, 20000));
  Key("ctrl+shift+a");
  EXPECT_TRUE(PumpUntil([&] { return dlg->Notice().Text().rfind("截图已保存", 0) == 0; }, 10000))
      << dlg->Notice().Text();
}

// A main window of its own on the settings `settings`, shown, its empty
// page loaded (a test that ends while the web process is still starting
// leaves its accessibility registry behind).
struct OwnMainWindow {
  explicit OwnMainWindow(const std::string& settings) {
    testing_support::WriteFile(app::SettingsFilePath(), settings);
  }
  bool Show() {
    if (!dlg.Create()) return false;
    dlg.ShowWindow(true);
    return PumpUntil([&] { return gtk_widget_get_mapped(dlg.GetWidget()); }, 10000) &&
           PumpUntil([&] { return !webkit_web_view_is_loading(dlg.GameView().GetWebView()); }, 10000);
  }
  bool Activate() {
    dlg.Present();
    return PumpUntil([&] { return dlg.IsActive(); }, 10000);
  }
  browser::BrowserSession session;
  CRidiziDlg dlg{
      session, [](platform::Window*) { return std::string(); },
      [](platform::Window*, NoticeButtonRect, const std::string&) { return std::unique_ptr<VipChatLink>(); }};
};

// Types `keys`, then F8 on a grab of the test's own; once F8 is here the
// keys before it have been handled.
void KeysThenSentinel(std::vector<std::string> keys) {
  bool sentinel = false;
  platform::GlobalHotKeys sentinelKey([&](int) { sentinel = true; });
  ASSERT_EQ(sentinelKey.Register(1, 0, 119), platform::HotKeyGrab::kGrabbed);
  keys.insert(keys.begin(), "key");
  keys.push_back("F8");
  ASSERT_TRUE(testing_support::RunXdotool(keys));
  ASSERT_TRUE(PumpUntil([&] { return sentinel; }, 10000));
}

std::string LauncherLog() {
  return app::Utf16LeToUtf8(testing_support::ReadFile(app::LogFilePath()));
}

// Every key that fails to register is in the launcher log with its text and
// why: "screentoggle" missing, "screenshots" naming no key, "fullscreen" on a
// key another X client holds. No global key is grabbed in their place (the
// bare 0 key stays with the other programs). The full-screen key, held
// elsewhere, takes its key from the launcher's windows, where the other
// client's grab still wins; the button enters full screen and Esc leaves it.
TEST(MainWindowHotKeys, EachKeyThatFailsIsLoggedAndFullScreenStillEnds) {
  MRLN_REQUIRE_DISPLAY();
  if (!std::getenv("VEX_PLATFORM_URL")) GTEST_SKIP() << "needs the GUI bench";
  testing_support::TempHome home;
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XGrabKey(other, XKeysymToKeycode(other, GDK_KEY_F11), 0, DefaultRootWindow(other), False, GrabModeAsync,
           GrabModeAsync);
  XSync(other, False);
  OwnMainWindow main("[Setting]\r\nscreenshots=Ctrl+Nope\r\nfullscreen=F11\r\n");
  ASSERT_TRUE(main.Show());
  testing_support::OtherProgramWindow window(900, 300, 200, 100);
  ASSERT_TRUE(window.Activate());
  KeysThenSentinel({"0", "F10"});
  EXPECT_TRUE(gtk_widget_get_mapped(main.dlg.GetWidget()));

  const std::string log = LauncherLog();
  for (const char* line : {"Hotkey not registered:screentoggle is missing",
                           "Hotkey not registered:screenshots=Ctrl+Nope names no key",
                           "Hotkey not registered:fullscreen=F11 is held by another program",
                           "Hotkey fullscreen=F11 works in the launcher's windows only"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " not in:\n" << log;
  EXPECT_EQ(log.find("refresh"), std::string::npos) << log;

  ASSERT_TRUE(main.Activate());
  const Rect b = main.dlg.Button(IDC_FULLSCREEN)->GetRect();
  const Rect at = RootRect(main.dlg);
  ASSERT_TRUE(testing_support::XClick(at.left + (b.left + b.right) / 2, at.top + (b.top + b.bottom) / 2));
  ASSERT_TRUE(PumpUntil([&] { return main.dlg.Modes().IsFullScreen(); }, 10000));
  ASSERT_TRUE(main.Activate());
  ASSERT_TRUE(testing_support::RunXdotool({"key", "Escape"}));
  EXPECT_TRUE(PumpUntil([&] { return !main.dlg.Modes().IsFullScreen(); }, 10000));
  EXPECT_TRUE(main.dlg.Button(IDC_CLOSE)->IsWindowVisible());
  XCloseDisplay(other);
}

// With no full-screen text, F11 still enters and leaves full screen while the
// launcher is active, and only then; Esc leaves it too.
TEST(MainWindowHotKeys, WithoutAFullScreenTextF11WorksInTheLaunchersWindows) {
  MRLN_REQUIRE_DISPLAY();
  if (!std::getenv("VEX_PLATFORM_URL")) GTEST_SKIP() << "needs the GUI bench";
  testing_support::TempHome home;
  OwnMainWindow main("[Setting]\r\nscreentoggle=F10\r\n");
  ASSERT_TRUE(main.Show());
  const std::string log = LauncherLog();
  EXPECT_NE(log.find("Hotkey not registered:fullscreen is missing"), std::string::npos) << log;

  testing_support::OtherProgramWindow window(900, 300, 200, 100);
  ASSERT_TRUE(window.Activate());
  ASSERT_TRUE(PumpUntil([&] { return !main.dlg.IsActive(); }, 10000));
  KeysThenSentinel({"F11"});
  EXPECT_FALSE(main.dlg.Modes().IsFullScreen());

  ASSERT_TRUE(main.Activate());
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F11"}));
  ASSERT_TRUE(PumpUntil([&] { return main.dlg.Modes().IsFullScreen(); }, 10000));
  ASSERT_TRUE(main.Activate());
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F11"}));
  ASSERT_TRUE(PumpUntil([&] { return !main.dlg.Modes().IsFullScreen(); }, 10000));
  ASSERT_TRUE(main.Activate());
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F11"}));
  ASSERT_TRUE(PumpUntil([&] { return main.dlg.Modes().IsFullScreen(); }, 10000));
  ASSERT_TRUE(main.Activate());
  ASSERT_TRUE(testing_support::RunXdotool({"key", "Escape"}));
  EXPECT_TRUE(PumpUntil([&] { return !main.dlg.Modes().IsFullScreen(); }, 10000));
}

// Clicks the tray icon's menu item `index` with the real pointer.
void ChooseTrayItem(TestDlg& dlg, int index) {
  testing_support::ChooseTrayItem(dlg.Tray().Icon(), index);
}

TEST_F(MainWindow, TrayMenuTogglesQuitsOnlyWhenConfirmedAndClearsTheCache) {
  ASSERT_TRUE(PumpUntil([&] { return dlg->Tray().Icon().IsEmbedded(); }, 5000)) << "no tray took the icon";
  GdkRectangle icon;
  ASSERT_TRUE(dlg->Tray().Icon().GetScreenRect(&icon));
  EXPECT_GT(icon.y, 768 - 1);  // in the panel below the work area

  ChooseTrayItem(*dlg, 0);  // 隐藏/显示(F10)
  ASSERT_TRUE(PumpUntil([&] { return !dlg->IsWindowVisible(); }));
  // A left click on the icon brings the window back.
  ASSERT_TRUE(testing_support::RunXdotool({"mousemove", std::to_string(icon.x + icon.width / 2),
                                           std::to_string(icon.y + icon.height / 2), "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return dlg->IsWindowVisible(); }));

  ChooseTrayItem(*dlg, 2);  // 退出, cancelled
  ASSERT_TRUE(PumpUntil([&] { return !dlg->prompts.empty(); }));
  EXPECT_EQ(dlg->prompts.back(), "关闭提示|是否退出Mirelune极速登录器？");
  EXPECT_TRUE(dlg->Tray().IsAdded());
  EXPECT_TRUE(dlg->IsWindowVisible());

  // The cleaner empties WebKit's folder but for desktop.ini and reports once.
  namespace fs = std::filesystem;
  const fs::path cache = platform::WebKitCacheFolder();
  fs::create_directories(cache / "sub");
  std::ofstream(cache / "sub" / "entry.bin") << "cached";
  std::ofstream(cache / "Desktop.ini") << "kept";
  testing_support::DebugLines log;
  ChooseTrayItem(*dlg, 1);  // 清理缓存
  ASSERT_TRUE(PumpUntil([&] { return dlg->cacheCleaned > 0; }, 20000));
  EXPECT_TRUE(dlg->maskShownWhileCleaning);
  EXPECT_FALSE(dlg->Mask()->IsWindowVisible());
  testing_support::PumpFor(300);
  EXPECT_EQ(dlg->cacheCleaned, 1);
  EXPECT_FALSE(dlg->Mask()->HasTimer(ui::CMenbanDlg::kAnimationTimer));
  EXPECT_FALSE(fs::exists(cache / "sub"));
  EXPECT_TRUE(fs::exists(cache / "Desktop.ini"));
  EXPECT_TRUE(log.Has("第一次查找缓存"));
  EXPECT_TRUE(log.Has("临时文件夹路径为:" + cache.string()));

  // Confirmed: the icon goes and the window ends.
  dlg->promptAnswer = platform::IDOK;
  ClickButton(IDC_CLOSE);
  EXPECT_TRUE(PumpUntil([&] { return !dlg->Tray().IsAdded(); }, 5000));
}

// Where a panel shows StatusNotifierItems, the same menu acts through it: a
// watcher appears while the launcher runs, the item registers with it, the
// XEmbed icon goes, and Activate and the menu items work over D-Bus.
TEST_F(MainWindow, AsAStatusNotifierItemActivateAndTheMenuActOverDBus) {
  testing_support::TestStatusNotifierWatcher watcher;
  ASSERT_TRUE(watcher.Appear());
  ASSERT_TRUE(
      PumpUntil([&] { return dlg->Tray().Icon().IsStatusNotifierItem() && !watcher.items.empty(); }, 5000));
  EXPECT_FALSE(dlg->Tray().Icon().HasXEmbedIcon());
  const auto item = watcher.items.back();
  const std::string menu = watcher.ItemText(item, "Menu");
  std::string error;
  auto layout = watcher.CallAndWait(item.busName, menu, "com.canonical.dbusmenu", "GetLayout",
                                    g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), &error);
  ASSERT_TRUE(layout) << error;
  const auto entries = testing_support::MenuEntries(layout.get());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].label, "隐藏/显示(F10)");
  EXPECT_EQ(entries[1].label, "清理缓存");
  EXPECT_EQ(entries[2].label, "退出");
  EXPECT_EQ(entries[3].label, "静音");
  auto click = [&](int index) {
    ASSERT_TRUE(watcher.CallAndWait(
        item.busName, menu, "com.canonical.dbusmenu", "Event",
        g_variant_new("(isvu)", entries[index].id, "clicked", g_variant_new_string(""), 0u), &error))
        << error;
  };

  click(0);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->IsWindowVisible(); }));
  ASSERT_TRUE(watcher.CallAndWait(item.busName, item.path, "org.kde.StatusNotifierItem", "Activate",
                                  g_variant_new("(ii)", 0, 0), &error))
      << error;
  ASSERT_TRUE(PumpUntil([&] { return dlg->IsWindowVisible(); }));

  click(2);  // cancelled
  ASSERT_TRUE(PumpUntil([&] { return !dlg->prompts.empty(); }));
  EXPECT_EQ(dlg->prompts.back(), "关闭提示|是否退出Mirelune极速登录器？");
  EXPECT_TRUE(dlg->Tray().Icon().IsStatusNotifierItem());

  click(1);
  ASSERT_TRUE(PumpUntil([&] { return dlg->cacheCleaned > 0; }, 20000));
  EXPECT_TRUE(dlg->maskShownWhileCleaning);

  // The sound switch turns the sound off, and the panel learns its new text.
  click(3);
  ASSERT_TRUE(PumpUntil([&] { return dlg->Tray().IsSoundOff(); }));
  EXPECT_TRUE(PumpUntil([&] {
    auto now = watcher.CallAndWait(item.busName, menu, "com.canonical.dbusmenu", "GetLayout",
                                   g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), &error);
    const auto shown = testing_support::MenuEntries(now.get());
    return shown.size() == 4 && shown[3].label == "取消静音";
  })) << "the panel still offers 静音";
}

TEST_F(MainWindow, ChooseServerRestartsOnlyWhenConfirmed) {
  WaitLayoutSettled(1280);
  ClickButton(IDC_SERVER);
  ASSERT_TRUE(PumpUntil([&] { return dlg->prompts.size() == 1; }, 5000));
  EXPECT_EQ(dlg->prompts[0], "选服|您是否退出当前服务器，重新选择新服务器？");
  dlg->promptAnswer = platform::IDOK;
  ClickButton(IDC_SERVER);
  ASSERT_TRUE(PumpUntil([&] { return dlg->prompts.size() == 3; }, 5000));
  EXPECT_EQ(dlg->prompts.back(), "restart");
}

// Another program registers its window with 3025 and hears 3027 when the
// full-screen button is used; numbers meant for the launcher's own parts are
// refused.
TEST_F(MainWindow, PeerWindowHearsFullScreenAndOutsidersCannotSendPointers) {
  other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_realize(other);
  GdkWindow* peer = gtk_widget_get_window(other);
  std::vector<std::pair<long, long>> heard;
  GdkFilterFunc record = +[](GdkXEvent* x, GdkEvent*, gpointer data) {
    auto* e = static_cast<XEvent*>(x);
    if (e->type == ClientMessage && e->xclient.format == 32)
      static_cast<std::vector<std::pair<long, long>>*>(data)->emplace_back(e->xclient.data.l[0],
                                                                           e->xclient.data.l[1]);
    return GDK_FILTER_CONTINUE;
  };
  gdk_window_add_filter(peer, record, &heard);
  const unsigned long mainWindow = dlg->ExternalMessages()->XWindowId();
  ASSERT_NE(mainWindow, 0u);
  // A number only the chat window may send is dropped when it comes from outside.
  ASSERT_TRUE(platform::LauncherMessages::Send(mainWindow, WM_VIP_AGENT_JOINED, 0x10));
  ASSERT_TRUE(platform::LauncherMessages::Send(mainWindow, WM_PEER_REGISTER, GDK_WINDOW_XID(peer)));
  ASSERT_TRUE(PumpUntil([&] { return dlg->Modes().PeerWindow() == GDK_WINDOW_XID(peer); }));
  EXPECT_FALSE(dlg->Vip().Button().HasWidget());

  WaitLayoutSettled(1280);
  ClickButton(IDC_FULLSCREEN);
  ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }, 5000));
  EXPECT_EQ(heard[0], std::make_pair(long{WM_PEER_FULLSCREEN}, 1L));
  EXPECT_TRUE(dlg->Modes().IsFullScreen());
  gdk_window_remove_filter(peer, record, &heard);
}

// Whether the 440 x 413 chat window is on the screen.
bool ChatWindowShown() {
  GList* all = gtk_window_list_toplevels();
  bool shown = false;
  for (GList* it = all; it; it = it->next) {
    int w = 0, h = 0;
    gtk_window_get_size(GTK_WINDOW(it->data), &w, &h);
    if (gtk_widget_get_mapped(GTK_WIDGET(it->data)) && w == 440 && h == 413) shown = true;
  }
  g_list_free(all);
  return shown;
}

// The whole VIP path with the real chat window, the main window in its real
// modal run: the worker's address opens the chat page hidden, the page's agent
// makes the notice button appear with the name, and a click on it opens the
// chat below it. What the player types there reaches the page; F5 reloads the
// game meanwhile; the boss key hides the chat with the main window (a chat not
// shown stays hidden) and the second press brings it back above the main
// window; the notice button raises it; Enter on the quit prompt ends the run.
TEST(MainWindowVip, ChatWorksBesideTheModalMainWindow) {
  MRLN_REQUIRE_DISPLAY();
  const auto bench = testing_support::SimClient::FromEnvironment();
  if (!bench) GTEST_SKIP() << "needs the GUI bench";
  testing_support::TempHome home;
  std::filesystem::create_directories(std::filesystem::path(app::SettingsFilePath()).parent_path());
  ASSERT_TRUE(app::WriteSetting("Setting", "screentoggle", "F10"));
  const std::string handOver = bench->baseUrl() + "/game/play_gamecode?server_id=2&gkey=mrln&account=p1";
  browser::BrowserSession session;
  CRidiziDlg dlg(session, [handOver](platform::Window*) { return handOver; });

  GtkWidget* chat = nullptr;
  auto findChat = [&] {
    GList* all = gtk_window_list_toplevels();
    for (GList* it = all; it; it = it->next) {
      const char* title = gtk_window_get_title(GTK_WINDOW(it->data));
      if (title && std::string(title) == "VIP专员") chat = GTK_WIDGET(it->data);
    }
    g_list_free(all);
    return chat != nullptr;
  };
  auto chatRect = [&] {
    GdkWindow* gdk = gtk_widget_get_window(chat);
    int x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    return Rect::FromSize(x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
  };
  auto clickNotice = [&] {
    const Rect notice = *dlg.Vip().ButtonScreenRect();
    EXPECT_TRUE(testing_support::XClick(notice.left + 90, notice.top + 12));
  };
  auto key = [](const char* k) { EXPECT_TRUE(testing_support::RunXdotool({"key", k})); };

  bool reachedTheEnd = false;
  // Ends a run that got stuck, so the test reports instead of hanging.
  struct Safety {
    CRidiziDlg* dlg;
    guint id = 0;
  } safety{&dlg};
  safety.id = g_timeout_add_seconds(
      180,
      +[](gpointer d) -> gboolean {
        auto* s = static_cast<Safety*>(d);
        s->id = 0;
        s->dlg->EndDialog(-7);
        return G_SOURCE_REMOVE;
      },
      &safety);
  guint answer = 0;
  platform::QueueOnUiThread([&] {
    auto body = [&] {
      ASSERT_TRUE(PumpUntil([&] { return dlg.Vip().Button().HasWidget(); }, 30000)) << "no agent joined";
      EXPECT_EQ(dlg.Vip().Button().GetText(), dlg.Vip().AgentName());
      ASSERT_TRUE(findChat());
      EXPECT_FALSE(gtk_widget_get_mapped(chat));
      ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(dlg.GetWidget()) && dlg.IsActive(); }, 10000));

      // A chat that was not shown stays hidden when the boss key brings the
      // window back.
      key("F10");
      ASSERT_TRUE(PumpUntil([&] { return !gtk_widget_get_mapped(dlg.GetWidget()); }, 5000));
      key("F10");
      ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(dlg.GetWidget()); }, 5000));
      EXPECT_FALSE(gtk_widget_get_mapped(chat));
      dlg.Present();
      ASSERT_TRUE(PumpUntil([&] { return dlg.IsActive(); }, 10000));

      // The notice button opens the chat below it.
      clickNotice();
      ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(chat); }, 5000));
      const Rect notice = *dlg.Vip().ButtonScreenRect();
      ASSERT_TRUE(PumpUntil(
          [&] { return chatRect() == Rect::FromSize(notice.left, notice.bottom + 2, 440, 413); }, 5000));

      // A click into the page's input and typing: the page gets the text.
      const Rect at = chatRect();
      ASSERT_TRUE(testing_support::XClick(at.left + 111, at.top + 388));
      ASSERT_TRUE(PumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(chat)); }, 5000));
      EXPECT_TRUE(gtk_widget_get_mapped(chat)) << "a click into the page hid the chat";
      EXPECT_TRUE(testing_support::RunXdotool({"type", "--delay", "40", "hello vip"}));
      key("Return");
      EXPECT_TRUE(PumpUntil(
          [&] {
            const auto said = bench->ChatSaid();
            return !said.empty() && said.back() == "hello vip";
          },
          10000));

      // F5 while the chat window is the active one reloads the game page.
      const std::size_t loads = bench->RequestsTo("/game/play_gamecode").size();
      ASSERT_TRUE(gtk_window_is_active(GTK_WINDOW(chat)));
      key("F5");
      EXPECT_TRUE(PumpUntil([&] { return bench->RequestsTo("/game/play_gamecode").size() > loads; }, 10000));

      // The boss key hides the chat with the main window; the second press
      // brings both back, the chat still above the main window.
      key("F10");
      ASSERT_TRUE(PumpUntil(
          [&] { return !gtk_widget_get_mapped(dlg.GetWidget()) && !gtk_widget_get_mapped(chat); }, 5000))
          << "chat shown: " << gtk_widget_get_mapped(chat);
      key("F10");
      ASSERT_TRUE(PumpUntil(
          [&] { return gtk_widget_get_mapped(dlg.GetWidget()) && gtk_widget_get_mapped(chat); }, 5000))
          << "chat shown: " << gtk_widget_get_mapped(chat);
      EXPECT_TRUE(PumpUntil([&] { return testing_support::StackedAbove(chat, dlg.GetWidget()); }, 5000));
      // The notice button keeps it there, in front.
      clickNotice();
      EXPECT_TRUE(PumpUntil([&] { return testing_support::StackedAbove(chat, dlg.GetWidget()); }, 5000));
      EXPECT_TRUE(gtk_widget_get_mapped(chat));

      // The quit prompt, confirmed with Enter, ends the run with 0.
      const Rect close = dlg.Button(IDC_CLOSE)->GetRect();
      const Rect window = RootRect(dlg);
      reachedTheEnd = true;
      answer = g_timeout_add(
          200,
          +[](gpointer id) -> gboolean {
            GList* all = gtk_window_list_toplevels();
            bool shown = false;
            for (GList* it = all; it; it = it->next) {
              const char* title = gtk_window_get_title(GTK_WINDOW(it->data));
              shown = shown || (title && std::string(title) == "关闭提示" &&
                                gtk_window_is_active(GTK_WINDOW(it->data)));
            }
            g_list_free(all);
            if (!shown) return G_SOURCE_CONTINUE;
            *static_cast<guint*>(id) = 0;
            testing_support::RunXdotool({"key", "Return"});
            return G_SOURCE_REMOVE;
          },
          &answer);
      ASSERT_TRUE(testing_support::XClick(window.left + (close.left + close.right) / 2, window.top + 16));
    };
    body();
    if (!reachedTheEnd) dlg.EndDialog(-3);
  });
  EXPECT_EQ(dlg.DoModal(), 0);
  if (safety.id) g_source_remove(safety.id);
  if (answer) g_source_remove(answer);
  EXPECT_TRUE(reachedTheEnd);
}

// A chat page whose agent's name is 20 million characters long (after a
// reversing mark): the notice shows the first 32 printable ones, and the
// window still answers a click on it at once.
TEST(MainWindowVip, AHugeAgentNameShowsThirtyTwoCharactersAndTheWindowAnswers) {
  MRLN_REQUIRE_DISPLAY();
  const char* base = std::getenv("VEX_PLATFORM_URL");
  if (!base) GTEST_SKIP() << "needs the GUI bench";
  testing_support::TempHome home;
  const std::string handOver = std::string(base) + "/game/play_gamecode?server_id=2&gkey=mrln&account=p1";
  const std::string chatPage = std::string(base) + "/hostile/huge-name.html";
  browser::BrowserSession session;
  CRidiziDlg dlg(
      session, [handOver](platform::Window*) { return handOver; },
      [&session, chatPage](platform::Window* mainWindow, NoticeButtonRect anchor, const std::string&) {
        return CreateVipChatWindow(session, mainWindow, std::move(anchor), chatPage);
      });
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(true);
  ASSERT_TRUE(PumpUntil([&] { return dlg.Vip().Button().HasWidget(); }, 30000));
  const std::string shown = "小月" + std::string(30, 'x');
  EXPECT_EQ(dlg.Vip().AgentName(), shown);
  EXPECT_EQ(dlg.Vip().Button().GetText(), shown);

  // The notice button has a place on the screen once the window is mapped
  // and laid out; the default deadline leaves room for a slow server.
  ASSERT_TRUE(PumpUntil([&] { return dlg.Vip().ButtonScreenRect().has_value(); }));
  const Rect notice = *dlg.Vip().ButtonScreenRect();
  EXPECT_FALSE(ChatWindowShown());
  ASSERT_TRUE(testing_support::XClick(notice.left + notice.Width() / 2, notice.top + notice.Height() / 2));
  EXPECT_TRUE(PumpUntil(ChatWindowShown, 5000));
}

}  // namespace

int main(int argc, char** argv) {
  testing_support::RerunOnPrivateSessionBus(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
