// The browser building blocks against the platform simulator, the way the
// launcher uses them: a site on the login page that cancels the hand-over,
// then the game view on the handed-over address, in the same session.
#include <gtest/gtest.h>

#include <memory>

#include "browser/BrowserSession.h"
#include "browser/CMyHtmlView.h"
#include "browser/CWebBrowserBase.h"
#include "browser/tests/BrowserTestSupport.h"
#include "tests/support/SimClient.h"

namespace {

using browser::Rect;
using namespace browser_test;

// The bench's simulator when there is one (its log emptied first), else a
// private one.
class Simulator {
 public:
  Simulator() {
    if (auto bench = testing_support::SimClient::FromEnvironment()) {
      client_ = std::make_unique<testing_support::SimClient>(*bench);
      client_->Reset();
    } else {
      own_ = std::make_unique<testing_support::SimProcess>();
    }
  }
  const testing_support::SimClient& client() const { return own_ ? *own_ : *client_; }

 private:
  std::unique_ptr<testing_support::SimProcess> own_;
  std::unique_ptr<testing_support::SimClient> client_;
};

// What the login window does with its site, without the window.
class LoginSite : public browser::CWebBrowserBase {
 public:
  LoginSite(browser::BrowserSession& session, GtkWidget* host) : CWebBrowserBase(session), hostWindow(host) {}
  GtkWidget* GetHostWindow() override { return hostWindow; }
  void OnDocumentComplete(const std::string& url) override {
    completes.push_back(url);
    if (completes.size() == 1) hiddenAtFirstComplete = !gtk_widget_get_visible(FindDocumentWindow());
    SetBrowserRect(placementRect);
  }
  void OnBeforeNavigate(const std::string& url, bool& cancel) override {
    navigations.push_back(url);
    if (url.find("play_gamecode") != std::string::npos) {
      handOver = url;
      cancel = true;
    }
  }

  GtkWidget* hostWindow;
  std::vector<std::string> navigations;
  std::vector<std::string> completes;
  bool hiddenAtFirstComplete = false;
  std::string handOver;

 protected:
  bool ShowScrollBars() const override { return false; }
};

bool LogMentions(const testing_support::SimClient& sim, const std::string& text) {
  for (const std::string& line : sim.RequestLog())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(SimulatorFlowTest, LoginSiteCancelsTheHandOverAndTheGameViewOpensIt) {
  Simulator sim;
  const std::string base = sim.client().baseUrl();
  HostWindow host(900, 650);
  browser::BrowserSession session;

  LoginSite site(session, host.fixed());
  ASSERT_TRUE(site.ActivateBrowser());
  site.placementRect = {10, 10, 676, 371};
  site.SetBrowserRect({});
  const std::string login = base + "/mini/login.html?auto=1&server=7";
  site.NavigateTo(login);
  ASSERT_TRUE(PumpUntil([&] { return !site.handOver.empty(); }, 30000))
      << "no hand-over; last navigation: " << (site.navigations.empty() ? "" : site.navigations.back());
  SpinFor(500);

  EXPECT_EQ(site.completes.front(), login);
  EXPECT_TRUE(site.hiddenAtFirstComplete);
  EXPECT_EQ(site.objectRect, site.placementRect);
  EXPECT_EQ(site.navigations.front(), login);
  EXPECT_EQ(site.navigations.back(), site.handOver);
  EXPECT_FALSE(LogMentions(sim.client(), "play_gamecode")) << "the cancelled hand-over reached the server";
  Screenshot("simulator-login-site");

  // The game view on the held address: the login's session carries over.
  site.SetBrowserRect({});
  browser::CMyHtmlView game(session);
  ASSERT_TRUE(game.Create("MyWebBrowser", {0, 30, 900, 650}, host.fixed(), 10000));
  DebugLines debug;
  {
    LoadWatch watch(game.GetWebView());
    game.Navigate(site.handOver);
    ASSERT_TRUE(watch.WaitFor(1));
  }
  EXPECT_TRUE(LogMentions(sim.client(), "play_gamecode"));
  EXPECT_EQ(Eval(game.GetWebView(), "document.getElementById('player').textContent"), "玩家：tester");
  Screenshot("simulator-game-view");

  // The gift is an image inside a link: one line with the link's address,
  // and the page follows the link as usual.
  LoadWatch watch(game.GetWebView());
  ClickElement(game.GetWebView(), "#gift-img", 1);
  ASSERT_TRUE(watch.WaitFor(1));
  PumpUntil([&] { return !debug.Lines().empty(); }, 5000);
  SpinFor(300);
  EXPECT_EQ(debug.Lines(), std::vector<std::string>{"单击事件:/game/info.html?page=gift&server_id=7"});
  EXPECT_NE(std::string(webkit_web_view_get_uri(game.GetWebView())).find("/game/info.html?page=gift"),
            std::string::npos);
}

}  // namespace
