// Every question the launcher asks, answered every way a player can: each
// prompt opened as the player opens it, each answer given with real keys and
// clicks through the X server, and the answer its caller acts on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "browser/BrowserSession.h"
#include "core/StringTable.h"
#include "gamewnd/CRidiziDlg.h"
#include "login/CRidiziLogin.h"
#include "login/UninstallFirstStage.h"
#include "login/UninstallPrompt.h"
#include "platform/Dialog.h"
#include "platform/WindowMessages.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;

// One way to answer the message box: a key, or a click at a point of the
// 256 x 110 box (OK at (36, 66), Cancel at (138, 66), 82 x 34 each; close
// 9 x 9 at (237, 10)).
struct Way {
  const char* name;
  const char* key;
  int x, y;
  bool confirms;
};
const Way kWays[] = {
    {"Enter", "Return", 0, 0, true},
    {"keypad Enter", "KP_Enter", 0, 0, true},
    {"Escape", "Escape", 0, 0, false},
    {"OK button", nullptr, 36 + 41, 66 + 17, true},
    {"Cancel button", nullptr, 138 + 41, 66 + 17, false},
    {"close button", nullptr, 237 + 4, 10 + 4, false},
};

// Answers the box titled `caption` as soon as it is on screen with the
// keyboard focus. Runs from the main loop, so also inside the box's modal run.
// A box that is still there 10 s after the answer fails the test and is ended
// with -1, so a lost answer cannot hang the test.
class Answerer {
 public:
  Answerer(std::string caption, const Way& way) : caption_(std::move(caption)), way_(way) {
    source_ = g_timeout_add(100, &Answerer::Try, this);
  }
  ~Answerer() {
    if (source_) g_source_remove(source_);
    if (watchdog_) g_source_remove(watchdog_);
    if (box_) g_object_remove_weak_pointer(G_OBJECT(box_), reinterpret_cast<gpointer*>(&box_));
  }
  Answerer(const Answerer&) = delete;
  Answerer& operator=(const Answerer&) = delete;
  bool Answered() const { return answered_; }

 private:
  static gboolean Try(gpointer self) {
    auto* me = static_cast<Answerer*>(self);
    GtkWindow* box = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* it = all; it; it = it->next) {
      const char* title = gtk_window_get_title(GTK_WINDOW(it->data));
      if (title && me->caption_ == title && gtk_widget_get_mapped(GTK_WIDGET(it->data)) &&
          gtk_window_is_active(GTK_WINDOW(it->data)))
        box = GTK_WINDOW(it->data);
    }
    g_list_free(all);
    if (!box) return G_SOURCE_CONTINUE;
    me->source_ = 0;
    me->answered_ = true;
    me->box_ = GTK_WIDGET(box);
    g_object_add_weak_pointer(G_OBJECT(box), reinterpret_cast<gpointer*>(&me->box_));
    me->watchdog_ = g_timeout_add(10000, &Answerer::Watchdog, me);
    if (me->way_.key) {
      EXPECT_TRUE(testing_support::RunXdotool({"key", me->way_.key}));
    } else {
      int x = 0, y = 0;
      gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(box)), &x, &y);
      EXPECT_TRUE(testing_support::XClick(x + me->way_.x, y + me->way_.y));
    }
    return G_SOURCE_REMOVE;
  }

  static gboolean Watchdog(gpointer self) {
    auto* me = static_cast<Answerer*>(self);
    me->watchdog_ = 0;
    if (!me->box_) return G_SOURCE_REMOVE;
    ADD_FAILURE() << "the box stayed open after the answer";
    g_object_remove_weak_pointer(G_OBJECT(me->box_), reinterpret_cast<gpointer*>(&me->box_));
    if (auto* dialog = dynamic_cast<platform::Dialog*>(platform::Window::FromGtkWindow(GTK_WINDOW(me->box_))))
      dialog->EndDialog(-1);
    me->box_ = nullptr;
    return G_SOURCE_REMOVE;
  }

  std::string caption_;
  Way way_;
  guint source_ = 0;
  guint watchdog_ = 0;
  GtkWidget* box_ = nullptr;
  bool answered_ = false;
};

// The main window with what its prompts lead to recorded instead of done.
// A window's own session comes first and goes last.
struct WithSession {
  browser::BrowserSession session;
};

class PromptedMainWindow : private WithSession, public gamewnd::CRidiziDlg {
 public:
  PromptedMainWindow()
      : CRidiziDlg(
            session, [](platform::Window*) { return std::string(); },
            [](platform::Window*, gamewnd::NoticeButtonRect, const std::string&) {
              return std::unique_ptr<gamewnd::VipChatLink>();
            }) {}
  std::vector<int> answers;
  int restarts = 0;

 protected:
  int ShowPrompt(const std::string& caption, const std::string& text) override {
    answers.push_back(CRidiziDlg::ShowPrompt(caption, text));
    return answers.back();
  }
  void RestartLauncher() override { ++restarts; }
};

class PromptedLoginWindow : private WithSession, public login::CRidiziLogin {
 public:
  PromptedLoginWindow() : CRidiziLogin(session, nullptr, [] {}) {}
  int quits = 0;

 protected:
  void QuitLauncher() override { ++quits; }
};

// A real click at a point of a window's client area.
void ClickAt(platform::Window& w, int x, int y) {
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(w.GetWidget()), &ox, &oy);
  EXPECT_TRUE(testing_support::XClick(ox + x, oy + y));
}

void ClickButton(gamewnd::CRidiziDlg& main, unsigned id) {
  const platform::Rect r = main.Button(id)->GetRect();
  ClickAt(main, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool ShownAndActive(platform::Window& w) {
  if (!w.IsWindowVisible()) w.ShowWindow(true);
  w.Present();
  return PumpUntil([&] { return gtk_widget_get_mapped(w.GetWidget()) && w.IsActive(); }, 10000);
}

TEST(Prompts, EveryPromptGivesItsCallerTheAnswerOfEveryWayOut) {
  MRLN_REQUIRE_DISPLAY();
  if (!std::getenv("VEX_PLATFORM_URL")) GTEST_SKIP() << "needs the GUI bench";
  testing_support::TempHome home;
  PromptedMainWindow main;
  ASSERT_TRUE(main.Create());
  PromptedLoginWindow login;
  ASSERT_TRUE(login.Create());
  login.SetWindowPos(100, 100);

  const std::string product = app::LoadString(app::IDS_PRODUCT_NAME);
  struct Prompt {
    const char* name;
    std::string caption;
    // Opens the prompt as the player does and returns once it is answered;
    // then tells whether the caller took the answer as yes.
    std::function<void()> open;
    std::function<bool()> confirmed;
  };
  int uninstallAnswer = 0;
  const Prompt prompts[] = {
      {"uninstall (-u)", login::kUninstallCaption,
       [&] {
         uninstallAnswer =
             login::AskUninstallConfirmation(login::kUninstallCaption, login::UninstallQuestion());
       },
       [&] { return uninstallAnswer == login::kPromptOk; }},
      {"login window close", "关闭提示",
       [&] {
         ASSERT_TRUE(ShownAndActive(login));
         ClickAt(login, login::CRidiziLogin::kWidth - 30 + 12, 12);
       },
       [&, before = std::make_shared<int>(0)] {
         const bool quit = login.quits > *before;
         *before = login.quits;
         return quit;
       }},
      {"main window quit", "关闭提示",
       [&] {
         ASSERT_TRUE(ShownAndActive(main));
         ClickButton(main, gamewnd::IDC_CLOSE);
       },
       [&] { return !main.answers.empty() && main.answers.back() == platform::IDOK; }},
      {"main window choose server", "选服",
       [&] {
         ASSERT_TRUE(ShownAndActive(main));
         ClickButton(main, gamewnd::IDC_SERVER);
       },
       [&, before = std::make_shared<int>(0)] {
         const bool restarted = main.restarts > *before;
         *before = main.restarts;
         return restarted;
       }},
  };
  for (const Prompt& prompt : prompts) {
    login.ShowWindow(std::string(prompt.name) == "login window close");
    for (const Way& way : kWays) {
      SCOPED_TRACE(std::string(prompt.name) + ", " + way.name);
      Answerer answerer(prompt.caption, way);
      prompt.open();
      ASSERT_TRUE(PumpUntil([&] { return answerer.Answered(); }, 15000)) << "no prompt showed";
      testing_support::XRoundTrip();  // the answer was handled
      EXPECT_EQ(prompt.confirmed(), way.confirms);
    }
  }
  EXPECT_FALSE(main.Tray().IsAdded());  // the confirmed quit took the icon away
}

}  // namespace
