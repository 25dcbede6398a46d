// The simulator's pages in a real WebKitGTK view on the bench's display: the
// login page logs in and picks a server by itself, the hand-over navigation
// carries "play_gamecode" and the server id, the game page keeps the session,
// and the chat page talks to a window.external bridge (or lives without one).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/GLibPtr.h"
#include "tests/support/GuiTest.h"
#include "tests/support/SimClient.h"

namespace {

using platform::GObjectPtr;

// The bench's simulator when there is one, else a private one.
class SimFor {
 public:
  // Uses the bench's simulator when the environment names one; only otherwise does it start a
  // private SimProcess, which own_ holds for as long as this object lives, so base_ keeps pointing
  // at a running simulator.
  SimFor() {
    if (auto env = testing_support::SimClient::FromEnvironment()) {
      base_ = env->baseUrl();
    } else {
      own_ = std::make_unique<testing_support::SimProcess>();
      base_ = own_->baseUrl();
    }
  }
  const std::string& baseUrl() const { return base_; }

 private:
  // Empty when the bench's simulator is used.
  std::unique_ptr<testing_support::SimProcess> own_;
  std::string base_;
};

// Stands in for the launcher's bridge: window.external forwards getGsName and
// getNewMsg with their arguments to a script message handler.
constexpr const char* kBridgeScript = R"JS(
(function () {
  var bridge = new Proxy({}, {
    get: function (target, name) {
      return function () {
        if (name === "getGsName" || name === "getNewMsg") {
          window.webkit.messageHandlers.vexExternal.postMessage(
              JSON.stringify({ name: name, args: Array.prototype.slice.call(arguments) }));
        }
      };
    }
  });
  Object.defineProperty(window, "external", { value: bridge, configurable: true });
})();
)JS";

// Gives each test a fresh web view in a shown window. decide-policy records every navigation and,
// while cancelHandOver_ is set, stops the one carrying play_gamecode. load-changed counts finished
// loads, and the bridge handler collects the JSON each window.external call posts.
class SimPagesGuiTest : public ::testing::Test {
 protected:
  // GTK is initialised once for the whole suite; with no display this reports a failure rather
  // than skipping.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

  void SetUp() override {
    // A new ephemeral context per test, so no test starts with cookies or storage stored by an
    // earlier one.
    context_.reset(webkit_web_context_new_ephemeral());
    // Created before the view because it can only be handed to the view at construction, and
    // InstallBridge adds to it later.
    content_.reset(webkit_user_content_manager_new());
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                         "user-content-manager", content_.get(), nullptr));
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 666, 361);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // Both handlers get `this` as user data and run only while the main loop is pumped, so their
    // fields change during PumpUntil and Evaluate.
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&SimPagesGuiTest::OnDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&SimPagesGuiTest::OnLoadChanged), this);
    gtk_widget_show_all(window_);
  }
  // Destroying the window destroys the view inside it; context_ and content_ are released
  // afterwards by their pointers.
  void TearDown() override { gtk_widget_destroy(window_); }

  // Call before loading: the script is injected at document start in every frame, so it only
  // reaches documents loaded after this call. The handler name must match
  // window.webkit.messageHandlers.vexExternal in kBridgeScript.
  void InstallBridge() {
    ASSERT_TRUE(webkit_user_content_manager_register_script_message_handler(content_.get(), "vexExternal"));
    g_signal_connect(content_.get(), "script-message-received::vexExternal",
                     G_CALLBACK(&SimPagesGuiTest::OnBridgeCall), this);
    WebKitUserScript* raw =
        webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_.get(), raw);
    // The content manager keeps its own reference, so the local one is dropped.
    webkit_user_script_unref(raw);
  }

  // The counter is reset first so that a finish left over from an earlier load cannot end the
  // wait. Any finished load counts, and the wait lasts up to kWaitMs.
  void LoadAndWait(const std::string& url) {
    loadsFinished_ = 0;
    webkit_web_view_load_uri(view_, url.c_str());
    ASSERT_TRUE(testing_support::PumpUntil([&] { return loadsFinished_ > 0; })) << url;
  }

  // Pumps the main loop for up to 10 s until the async callback fills result. It returns the value
  // as jsc_value_to_string gives it, for example "true" for a boolean. A script error gives
  // "error: " plus the message, and a timeout gives "".
  std::string Evaluate(const std::string& script) {
    std::optional<std::string> result;
    // The callback must be a captureless lambda to convert to a function pointer, so the output
    // pointer travels through the user data instead of a capture.
    struct Ctx {
      std::optional<std::string>* out;
    } ctx{&result};
    webkit_web_view_evaluate_javascript(
        view_, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* c = static_cast<Ctx*>(data);
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &error);
          // A null value means failure. The error may still be null, hence "?".
          if (!value) {
            *c->out = std::string("error: ") + (error ? error->message : "?");
            if (error) g_error_free(error);
            return;
          }
          platform::GCharPtr text(jsc_value_to_string(value));
          *c->out = text ? text.get() : "";
          g_object_unref(value);
        },
        &ctx);
    EXPECT_TRUE(testing_support::PumpUntil([&] { return result.has_value(); }, 10000));
    return result.value_or("");
  }

  // Only navigation actions are examined; other decision types return FALSE and get WebKit's
  // default handling. Every navigated URI is appended in order. While cancelHandOver_ is set, a
  // URI containing play_gamecode is kept in handOver_ and ignored, and returning TRUE tells WebKit
  // the decision is taken, so the view stays on the page that navigated.
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* t = static_cast<SimPagesGuiTest*>(self);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    t->navigations_.push_back(uri);
    if (t->cancelHandOver_ && uri.find("play_gamecode") != std::string::npos) {
      t->handOver_ = uri;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_FINISHED) ++static_cast<SimPagesGuiTest*>(self)->loadsFinished_;
  }

  // The bridge posts a JSON string, so the stored text is that JSON unchanged, for example
  // {"name":"getGsName","args":["小月"]}.
  static void OnBridgeCall(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    platform::GCharPtr text(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
    static_cast<SimPagesGuiTest*>(self)->bridgeCalls_.push_back(text ? text.get() : "");
  }

  // Matches `"name":"<name>"` exactly as JSON.stringify writes it, with no spaces, and adds each
  // bool as 0 or 1. After getGsName and two getNewMsg calls, CallsNamed("getNewMsg") is 2.
  size_t CallsNamed(const std::string& name) const {
    size_t n = 0;
    for (const auto& c : bridgeCalls_) n += c.find("\"name\":\"" + name + "\"") != std::string::npos;
    return n;
  }

  SimFor sim_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  // Set by default so a hand-over is captured rather than followed.
  bool cancelHandOver_ = true;
  std::vector<std::string> navigations_;
  std::string handOver_;
  int loadsFinished_ = 0;
  std::vector<std::string> bridgeCalls_;
};

TEST_F(SimPagesGuiTest, LoginPageLogsInByItselfAndHandsOverTheChosenServer) {
  const std::string login = sim_.baseUrl() + "/mini/login.html?auto=1&server=7";
  webkit_web_view_load_uri(view_, login.c_str());
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !handOver_.empty(); }))
      << "no hand-over; last: " << (navigations_.empty() ? "" : navigations_.back());

  EXPECT_TRUE(handOver_.starts_with(sim_.baseUrl())) << handOver_;
  // server_id=7 must come right after the '?' and be followed by another lowercase parameter, as
  // in "?server_id=7&t=1".
  EXPECT_TRUE(std::regex_search(handOver_, std::regex("\\?server_id=7&[a-z]+="))) << handOver_;
  // The form was sent before: the login page came first, the hand-over last.
  ASSERT_GE(navigations_.size(), 2u);
  // The first decision is for the load started above, so it is the login address itself.
  EXPECT_EQ(navigations_.front(), login);
  EXPECT_EQ(navigations_.back(), handOver_);
  // Cancelled: the view still shows the server list.
  EXPECT_NE(std::string(webkit_web_view_get_uri(view_)).find("/mini/login.html"), std::string::npos);

  // Opened as the game page, the address finds the session of the login.
  cancelHandOver_ = false;
  // cancelHandOver_ was cleared just above; otherwise OnDecidePolicy would ignore this navigation
  // too.
  LoadAndWait(handOver_);
  // Joins the page's server id and player text with '|' so that one comparison checks both.
  EXPECT_EQ(Evaluate("document.getElementById('server').dataset.serverId + '|' + "
                     "document.getElementById('player').textContent"),
            "7|玩家：tester");
  EXPECT_EQ(Evaluate("document.querySelector('#gift-link > img') !== null"), "true");
}

// A private simulator started with --auto-login is used instead of sim_. Its server 2 must appear
// in the hand-over even though the address has no query.
TEST_F(SimPagesGuiTest, BareLoginPageLogsInWhenTheSimulatorIsToldTo) {
  // The launcher opens the login page without a query; --auto-login covers that.
  testing_support::SimProcess sim({"--auto-login", "2"});
  webkit_web_view_load_uri(view_, (sim.baseUrl() + "/mini/login.html").c_str());
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !handOver_.empty(); }));
  EXPECT_TRUE(std::regex_search(handOver_, std::regex("/game/play_gamecode\\?server_id=2&[a-z]+=")))
      << handOver_;
}

// The bridge is installed before the load so the chat page sees window.external from its start.
// The first call recorded must be getGsName, and it must come exactly once.
TEST_F(SimPagesGuiTest, ChatPageReportsAgentAndMessagesThroughTheBridge) {
  InstallBridge();
  LoadAndWait(sim_.baseUrl() + "/vip/chat.html?server_id=3&delay=200");
  ASSERT_TRUE(testing_support::PumpUntil([&] { return CallsNamed("getNewMsg") >= 1; }, 10000));
  ASSERT_GE(bridgeCalls_.size(), 2u);
  EXPECT_EQ(bridgeCalls_[0], R"({"name":"getGsName","args":["小月"]})");
  EXPECT_EQ(CallsNamed("getGsName"), 1u);

  // The agent answers what the player types, and each answer is announced.
  Evaluate(
      "document.getElementById('text').value = '充值没到账'; document.getElementById('send').click(); 1");
  // Sending makes the agent answer, and that answer is the second getNewMsg. The last .agent
  // element is then checked for the text the answer must contain.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return CallsNamed("getNewMsg") >= 2; }, 10000));
  EXPECT_NE(Evaluate("document.querySelector('.agent:last-child').textContent").find("订单号"),
            std::string::npos);
  // What the player sent reaches the platform.
  const testing_support::SimClient platform(sim_.baseUrl());
  // Reads the simulator's side through SimClient on the same base URL, polling until the last
  // thing said is the text sent above.
  EXPECT_TRUE(testing_support::PumpUntil(
      [&] {
        const auto said = platform.ChatSaid();
        return !said.empty() && said.back() == "充值没到账";
      },
      10000));
}

// Without InstallBridge, window.external is left as the engine has it. The page must still show
// its single agent message and its status line.
TEST_F(SimPagesGuiTest, ChatPageWorksWithoutABridge) {
  LoadAndWait(sim_.baseUrl() + "/vip/chat.html?server_id=3&delay=100");
  ASSERT_TRUE(testing_support::PumpUntil(
      [&] { return Evaluate("document.querySelectorAll('.agent').length") == "1"; }, 10000));
  EXPECT_EQ(Evaluate("document.getElementById('status').textContent"), "VIP专员-小月 在线");
}

}  // namespace
