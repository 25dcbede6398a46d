// The VIP chat window against the simulator's chat page: loading, the script
// bridge as the page uses it and as a careless page might, placement below
// the notice button, the title strip, and keys and presses in the window.
#include "vipchat/CVipChatDlg.h"

#include <gtest/gtest.h>

#include <memory>

#include "browser/BrowserSession.h"
#include "browser/tests/BrowserTestSupport.h"
#include "core/LauncherProtocol.h"
#include "tests/support/Pixels.h"
#include "tests/support/SimClient.h"
#include "tests/support/XInput.h"

namespace {

using namespace browser_test;
using platform::Rect;
using vipchat::CVipChatDlg;

// Stands in for the main window: keeps what the bridge tells it, reading the
// name from the chat window as the owner does.
class MainWindowProbe : public platform::Window {
 public:
  MainWindowProbe() {
    Messages().On(protocol::WM_VIP_AGENT_JOINED, [this](platform::WPARAM w, platform::LPARAM l) {
      names.push_back(chat ? chat->AgentName() : "");
      if (w != 0 || l != 0) ++messagesWithPayload;
      return 0;
    });
    Messages().On(protocol::WM_VIP_NEW_MESSAGE, [this](platform::WPARAM w, platform::LPARAM l) {
      if (w == 0 && l == 0) ++newMessages;
      return 0;
    });
  }
  const CVipChatDlg* chat = nullptr;
  std::vector<std::string> names;
  int messagesWithPayload = 0;
  int newMessages = 0;
};

class FixedAnchor : public vipchat::INoticeButtonAnchor {
 public:
  std::optional<Rect> NoticeButtonScreenRect() const override { return rect; }
  std::optional<Rect> rect;
};

// Where the X server has the window (its frame, if the window manager gave it one).
Rect ScreenRectOf(platform::Window& w) {
  GdkWindow* gdk = gtk_widget_get_window(w.GetWidget());
  if (!gdk || !gtk_widget_get_mapped(w.GetWidget())) return {};
  GdkRectangle r;
  gdk_window_get_frame_extents(gdk, &r);
  return Rect::FromSize(r.x, r.y, r.width, r.height);
}

Rect AllocationOf(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return Rect::FromSize(a.x, a.y, a.width, a.height);
}

platform::CairoSurfacePtr Paint(CVipChatDlg& chat) {
  platform::CairoSurfacePtr s(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, CVipChatDlg::kWidth, CVipChatDlg::kHeight));
  platform::CairoPtr cr(cairo_create(s.get()));
  chat.PaintClient(cr.get());
  cairo_surface_flush(s.get());
  return s;
}

// Real keys and pointer moves, then a moment for the window to handle them.
void Xdotool(const std::vector<std::string>& args) {
  ASSERT_TRUE(testing_support::RunXdotool(args));
  SpinFor(300);
}

class VipChatTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim = std::make_unique<testing_support::SimProcess>(); }
  static void TearDownTestSuite() { sim.reset(); }
  // The chat page; the agent joins `delayMs` after the page has loaded.
  static std::string ChatUrl(int delayMs) {
    return sim->baseUrl() + "/vip/chat.html?server_id=3&delay=" + std::to_string(delayMs);
  }
  static bool PageShown(CVipChatDlg& chat) {
    return gtk_widget_get_visible(GTK_WIDGET(chat.BrowserSite()->GetWebBrowser()));
  }

  static std::unique_ptr<testing_support::SimProcess> sim;
  browser::BrowserSession session;
  MainWindowProbe main;
  FixedAnchor anchor;
};

std::unique_ptr<testing_support::SimProcess> VipChatTest::sim;

TEST_F(VipChatTest, LoadsHiddenThenReportsTheAgentAndShowsTheName) {
  CVipChatDlg chat(session, &main, &anchor);
  main.chat = &chat;
  // As the address service sends it, with escaped slashes.
  std::string escaped = ChatUrl(400);
  for (std::size_t at = 0; (at = escaped.find('/', at)) != std::string::npos; at += 2)
    escaped.insert(at, "\\");
  chat.pageAddress = escaped;
  ASSERT_TRUE(chat.Create());

  EXPECT_FALSE(chat.IsWindowVisible());
  EXPECT_EQ(chat.pageAddress, ChatUrl(400));
  EXPECT_TRUE(PumpUntil([&] {
    const char* uri = webkit_web_view_get_uri(chat.BrowserSite()->GetWebBrowser());
    return uri && ChatUrl(400) == uri;
  })) << "the chat page was not loaded";
  EXPECT_EQ(chat.CloseButton().GetRect(), (Rect{415, 3, 435, 23}));
  EXPECT_FALSE(PageShown(chat));  // nothing of the page until it has loaded
  const platform::CairoSurfacePtr before = Paint(chat);

  ASSERT_TRUE(PumpUntil([&] { return PageShown(chat); }));
  EXPECT_EQ(chat.BrowserSite()->objectRect, CVipChatDlg::kPagePlacement);
  EXPECT_EQ(sim->RequestsTo("/vip/chat.html").size(), 1u);

  ASSERT_TRUE(PumpUntil([&] { return !main.names.empty() && main.newMessages > 0; }));
  EXPECT_EQ(main.names, std::vector<std::string>{"小月"});
  EXPECT_EQ(main.messagesWithPayload, 0);
  EXPECT_EQ(chat.AgentName(), "小月");
  EXPECT_EQ(chat.TitleText(), "VIP专员-小月正在和您通话");

  // The name shows in the title strip and nowhere else.
  const platform::CairoSurfacePtr after = Paint(chat);
  int changed = 0;
  int light = 0;
  for (int y = 0; y < CVipChatDlg::kHeight; ++y) {
    for (int x = 0; x < CVipChatDlg::kWidth; ++x) {
      if (testing_support::Pixel(before.get(), x, y) == testing_support::Pixel(after.get(), x, y)) continue;
      ++changed;
      ASSERT_TRUE(CVipChatDlg::kTitleRect.Contains(x, y)) << x << "," << y;
      if (((testing_support::Pixel(after.get(), x, y) >> 16) & 0xFF) > 160)
        ++light;  // the strip itself is dark
    }
  }
  EXPECT_GT(changed, 100);
  EXPECT_GT(light, 20);

  anchor.rect = Rect{200, 40, 380, 64};
  chat.ShowBelowNoticeButton();
  ASSERT_TRUE(PumpUntil([&] { return ScreenRectOf(chat) == Rect::FromSize(200, 66, 440, 413); }, 5000))
      << ScreenRectOf(chat).left << "," << ScreenRectOf(chat).top;
  GtkWidget* view = GTK_WIDGET(chat.BrowserSite()->GetWebBrowser());
  EXPECT_TRUE(PumpUntil([&] { return AllocationOf(view) == CVipChatDlg::kPagePlacement; }, 3000));
  Screenshot("vip-chat-with-agent");
}

TEST_F(VipChatTest, WithoutAnAddressNothingLoads) {
  CVipChatDlg chat(session, &main, nullptr);
  ASSERT_TRUE(chat.Create());
  SpinFor(500);
  const char* uri = webkit_web_view_get_uri(chat.BrowserSite()->GetWebBrowser());
  EXPECT_TRUE(!uri || !*uri) << uri;
  EXPECT_FALSE(PageShown(chat));
  // No anchor: the top-left corner of the screen, below a button of no size.
  chat.ShowBelowNoticeButton();
  EXPECT_TRUE(PumpUntil([&] { return ScreenRectOf(chat) == Rect::FromSize(0, 2, 440, 413); }, 5000));
}

TEST_F(VipChatTest, BridgeTakesOnlyAStringNameAndIgnoresOtherMembers) {
  CVipChatDlg chat(session, &main, &anchor);
  main.chat = &chat;
  chat.pageAddress = ChatUrl(9999999);  // the agent never joins by itself
  ASSERT_TRUE(chat.Create());
  ASSERT_TRUE(PumpUntil([&] { return PageShown(chat); }));
  WebKitWebView* page = chat.BrowserSite()->GetWebBrowser();

  EXPECT_EQ(Eval(page, "typeof window.external.getGsName + typeof window.external.openWindow"),
            "functionfunction");
  EXPECT_EQ(Eval(page, "String(window.external.openWindow('x', 1))"), "undefined");
  // Not a name: a number, nothing, null, an object, a name followed by a number.
  Eval(page,
       "var x = window.external; x.getGsName(42); x.getGsName(); x.getGsName(null);"
       "x.getGsName({name: 'a'}); x.getGsName('丙', 5); x.getGsName(document.body); 1");
  // Two strings: the last one is the name. Calls arrive in order, so once it
  // is here every call before it has been looked at.
  Eval(page, "window.external.getGsName('甲', '乙'); 1");
  ASSERT_TRUE(PumpUntil([&] { return !main.names.empty(); }));
  EXPECT_EQ(main.names, std::vector<std::string>{"乙"});
  EXPECT_EQ(chat.AgentName(), "乙");

  Eval(page, "window.external.getNewMsg(); window.external.getNewMsg('ignored'); 1");
  ASSERT_TRUE(PumpUntil([&] { return main.newMessages == 2; }));

  // A frame of the page has the object too, but its calls reach nobody: the
  // page's own next call is the only one that arrives.
  Eval(page,
       "var f = document.createElement('iframe');"
       "f.srcdoc = '<script>window.external.getNewMsg(); window.external.getGsName(\"框架\");"
       "parent.frameRan = true;</script>';"
       "document.body.appendChild(f); 1");
  ASSERT_TRUE(PumpUntil([&] { return Eval(page, "String(window.frameRan)") == "true"; }));
  Eval(page, "window.external.getNewMsg(); 1");
  EXPECT_TRUE(PumpUntil([&] { return main.newMessages == 3; }, 5000));
  SpinFor(300);
  EXPECT_EQ(main.names, std::vector<std::string>{"乙"});
  EXPECT_EQ(main.newMessages, 3);
}

// Only the chat address's own pages, in the window's top document, reach the
// bridge: a frame of another origin calls in vain, and so does a page the
// chat window went on to (a site of the platform's, but not the chat's).
TEST_F(VipChatTest, FramesOfOtherOriginsAndPagesElsewhereCallInVain) {
  testing_support::SimProcess other;  // 127.0.0.1 as well, another port: another origin
  const std::string caller = other.baseUrl() + "/hostile/caller.html?name=";
  CVipChatDlg chat(session, &main, &anchor);
  main.chat = &chat;
  chat.pageAddress = sim->baseUrl() + "/hostile/chat-frame.html?frame=" + caller + "%E6%A1%86%E6%9E%B6";
  ASSERT_TRUE(chat.Create());
  ASSERT_TRUE(PumpUntil([&] { return PageShown(chat); }));
  WebKitWebView* page = chat.BrowserSite()->GetWebBrowser();
  // The frame made its calls before it said so.
  ASSERT_TRUE(PumpUntil([&] { return Eval(page, "window.frameSaid") == "called"; }));
  Eval(page, "window.external.getGsName('主页'); 1");
  ASSERT_TRUE(PumpUntil([&] { return !main.names.empty(); }));
  SpinFor(300);
  EXPECT_EQ(main.names, std::vector<std::string>{"主页"});
  EXPECT_EQ(main.newMessages, 0);

  // The chat page goes elsewhere, whose page calls; then back to a page of
  // the chat's origin, whose call arrives (and shows the other one did not).
  Eval(page, "location.href = '" + caller + "elsewhere'; 1");
  ASSERT_TRUE(PumpUntil([&] {
    return webkit_web_view_get_uri(page) == caller + "elsewhere" && Eval(page, "document.title") == "called";
  }));
  Eval(page, "location.href = '" + sim->baseUrl() + "/hostile/caller.html?name=back'; 1");
  ASSERT_TRUE(PumpUntil([&] { return main.names.size() == 2; }));
  SpinFor(300);
  EXPECT_EQ(main.names, (std::vector<std::string>{"主页", "back"}));
  EXPECT_EQ(main.newMessages, 1);
}

TEST_F(VipChatTest, APageInALoopGetsTwentyCallsASecond) {
  CVipChatDlg chat(session, &main, &anchor);
  chat.pageAddress = ChatUrl(9999999);
  ASSERT_TRUE(chat.Create());
  ASSERT_TRUE(PumpUntil([&] { return PageShown(chat); }));
  Eval(chat.BrowserSite()->GetWebBrowser(), "for (var i = 0; i < 1000; ++i) window.external.getNewMsg(); 1");
  ASSERT_TRUE(PumpUntil([&] { return main.newMessages >= 20; }));
  SpinFor(500);
  EXPECT_EQ(main.newMessages, 20);
}

// What the launcher itself does with the calls, whatever the page's script
// let through.
TEST(ClientCallTest, DropsCallsBeyondTwentyASecondAndKeepsPrintableNames) {
  MainWindowProbe main;
  vipchat::ClientCall bridge{main.Ref()};
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 25; ++i) bridge.Invoke({"getGsName", "n" + std::to_string(i)}, t0);
  EXPECT_EQ(bridge.AgentName(), "n19");
  EXPECT_EQ(main.names.size(), 20u);
  const auto later = t0 + std::chrono::seconds(2);
  bridge.Invoke({"getGsName", "\u202e小月\n" + std::string(5000, 'x')}, later);
  EXPECT_EQ(bridge.AgentName(), "小月" + std::string(30, 'x'));
  bridge.Invoke({"getGsName", std::string("\u200b\t\x01")}, later);  // nothing printable: no name
  EXPECT_EQ(bridge.AgentName(), "小月" + std::string(30, 'x'));
}

TEST_F(VipChatTest, WithoutAMainWindowTheNameIsStillKept) {
  CVipChatDlg chat(session, nullptr, nullptr);
  chat.pageAddress = ChatUrl(100);
  ASSERT_TRUE(chat.Create());
  EXPECT_TRUE(PumpUntil([&] { return chat.AgentName() == "小月"; }));
}

TEST_F(VipChatTest, KeysReachThePageAndOnlyTheCloseButtonHides) {
  CVipChatDlg chat(session, &main, &anchor);
  chat.pageAddress = ChatUrl(100);
  ASSERT_TRUE(chat.Create());
  anchor.rect = Rect{120, 60, 300, 84};
  chat.ShowBelowNoticeButton();
  ASSERT_TRUE(PumpUntil([&] { return PageShown(chat) && chat.IsActive(); }));
  const Rect placed = Rect::FromSize(120, 86, 440, 413);
  ASSERT_TRUE(PumpUntil([&] { return ScreenRectOf(chat) == placed; }, 5000));
  WebKitWebView* page = chat.BrowserSite()->GetWebBrowser();
  // Shown before the page had loaded, the window still keeps its size and
  // the page its place.
  EXPECT_TRUE(PumpUntil([&] { return AllocationOf(GTK_WIDGET(page)) == CVipChatDlg::kPagePlacement; }, 3000));

  // A press in the page is the page's: it focuses the input, the window stays.
  // The page lays itself out again for its place; click only once it has.
  ASSERT_TRUE(PumpUntil(
      [&] { return Eval(page, "window.innerWidth + 'x' + window.innerHeight") == "434x383"; }, 5000));
  ClickElement(page, "#text", 1);
  EXPECT_EQ(ScreenRectOf(chat), placed);
  ASSERT_TRUE(
      PumpUntil([&] { return chat.IsActive() && Eval(page, "document.activeElement.id") == "text"; }, 5000))
      << chat.IsActive() << " " << Eval(page, "document.activeElement.id");
  Xdotool({"type", "--delay", "30", "hello vip"});
  EXPECT_TRUE(
      PumpUntil([&] { return Eval(page, "document.getElementById('text').value") == "hello vip"; }, 5000))
      << Eval(page, "document.getElementById('text').value");
  Xdotool({"key", "Return"});
  EXPECT_TRUE(PumpUntil(
      [&] {
        return Eval(page, "document.getElementById('log').textContent").find("hello vip") !=
               std::string::npos;
      },
      5000));
  EXPECT_EQ(Eval(page, "document.getElementById('text').value"), "");  // the form was sent
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(chat.IsWindowVisible());

  // A press on the title strip drags the window.
  ASSERT_TRUE(testing_support::XDrag(220, 95, 50, 50));
  EXPECT_TRUE(PumpUntil([&] { return ScreenRectOf(chat) == Rect::FromSize(170, 136, 440, 413); }, 5000))
      << ScreenRectOf(chat).left << "," << ScreenRectOf(chat).top;

  // Shown again, it goes back below the button.
  chat.ShowBelowNoticeButton();
  EXPECT_TRUE(PumpUntil([&] { return ScreenRectOf(chat) == placed; }, 5000));

  const Rect close = chat.CloseButton().GetRect();
  XClick(placed.left + close.left + 10, placed.top + close.top + 10, 1);
  EXPECT_TRUE(PumpUntil([&] { return !chat.IsWindowVisible(); }, 3000));
}

}  // namespace
