// The window machinery every launcher window stands on: message dispatch,
// send and post across threads, timers, modal runs and the colour-key shape.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ColorKeyShape.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "tests/support/GuiTest.h"
#include "tests/support/XInput.h"

using namespace platform;
using testing_support::PumpFor;
using testing_support::PumpUntil;

namespace {

constexpr unsigned kMsg = WM_USER + 7;

class RecordingWindow : public Window {
 public:
  RecordingWindow() {
    Messages().On(kMsg, [this](WPARAM w, LPARAM l) {
      seen.push_back(static_cast<int>(w));
      onUiThread = onUiThread && IsUiThread();
      return static_cast<LRESULT>(w + static_cast<WPARAM>(l));
    });
    Messages().On(WM_TIMER, [this](WPARAM id, LPARAM) {
      ticks.push_back(static_cast<unsigned>(id));
      return 0;
    });
    Messages().OnCommand(1234, [this] { ++commands; });
  }
  std::vector<int> seen;
  std::vector<unsigned> ticks;
  int commands = 0;
  bool onUiThread = true;
};

TEST(WindowMessages, MapDispatchesMessagesAndCommandsAndFallsBack) {
  MRLN_REQUIRE_DISPLAY();
  RecordingWindow w;
  EXPECT_EQ(w.SendMessage(kMsg, 40, 2), 42);
  w.SendMessage(WM_COMMAND, MakeWParam(1234, BN_CLICKED), 0);
  EXPECT_EQ(w.commands, 1);
  EXPECT_EQ(w.SendMessage(WM_USER + 99, 1, 1), 0);  // unmapped: default handling
}

TEST(WindowMessages, PostsFromWorkersArriveInOrderOnTheUiThread) {
  MRLN_REQUIRE_DISPLAY();
  RecordingWindow w;
  std::thread worker([ref = w.Ref()] {
    for (int i = 0; i < 50; ++i) ref.PostMessage(kMsg, static_cast<WPARAM>(i), 0);
  });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] { return w.seen.size() == 50; }));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(w.seen[i], i);
  EXPECT_TRUE(w.onUiThread);
}

TEST(WindowMessages, PostToAWindowThatDiedIsDropped) {
  MRLN_REQUIRE_DISPLAY();
  WindowRef ref;
  {
    RecordingWindow w;
    ref = w.Ref();
    EXPECT_TRUE(w.PostMessage(kMsg, 1, 0));  // queued while alive...
  }
  PumpFor(50);  // ...and the window is gone when it would run: no crash
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_FALSE(ref.PostMessage(kMsg, 2, 0));
  EXPECT_EQ(ref.SendMessage(kMsg, 2, 0), 0);
}

TEST(WindowMessages, SendFromWorkerBlocksUntilTheUiThreadHandledIt) {
  MRLN_REQUIRE_DISPLAY();
  RecordingWindow w;
  PumpUntil([] { return !g_main_context_pending(nullptr); });
  std::atomic<bool> returned = false;
  std::atomic<LRESULT> result = 0;
  std::thread worker([&, ref = w.Ref()] {
    result = ref.SendMessage(kMsg, 5, 6);
    returned = true;
  });
  // The message waits in the UI thread's queue, and the worker with it, until
  // the context is iterated.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!g_main_context_pending(nullptr) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_FALSE(returned);
  EXPECT_TRUE(PumpUntil([&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(result, 11);
  EXPECT_TRUE(w.onUiThread);
}

TEST(WindowTimers, SetAgainReplacesKillStopsAndTimersEndWithTheWindow) {
  MRLN_REQUIRE_DISPLAY();
  auto w = std::make_unique<RecordingWindow>();
  w->SetTimer(7, 500);
  w->SetTimer(7, 10);  // replaces the 500 ms timer
  w->SetTimer(8, 10);
  ASSERT_TRUE(PumpUntil([&] { return w->ticks.size() >= 4; }, 400));
  w->KillTimer(8);
  w->ticks.clear();
  // Three ticks of timer 7 take as long as three of 8 would have.
  ASSERT_TRUE(PumpUntil([&] { return w->ticks.size() >= 3; }));
  for (unsigned id : w->ticks) EXPECT_EQ(id, 7u);
  EXPECT_FALSE(w->HasTimer(8));
  w.reset();  // timer 7 still set: it must never fire into a dead window
  PumpFor(40);
}

TEST(WindowTimers, HandlerMayKillItsOwnTimer) {
  MRLN_REQUIRE_DISPLAY();
  Window w;
  int ticks = 0;
  w.Messages().On(WM_TIMER, [&](WPARAM id, LPARAM) {
    ++ticks;
    w.KillTimer(static_cast<unsigned>(id));  // one-shot, as the main window's 102
    return 0;
  });
  w.SetTimer(102, 5);
  // A second timer of ten times the period: by its tick a timer that was not
  // killed would have ticked again.
  bool later = false;
  g_timeout_add(
      50,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &later);
  ASSERT_TRUE(PumpUntil([&] { return later; }));
  EXPECT_EQ(ticks, 1);
}

TEST(WindowDrag, APostedCaptionPressMovesTheWindowWithThePointer) {
  MRLN_REQUIRE_DISPLAY();
  if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
  Window w;
  WindowStyle style;
  style.width = 200;
  style.height = 150;
  ASSERT_TRUE(w.CreateNativeWindow(style));
  // As the main window does: a left press in the client area posts the
  // caption press that lets the window manager drag the window.
  w.Messages().On(WM_LBUTTONDOWN, [&w](WPARAM, LPARAM) {
    w.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return 0;
  });
  // The window manager takes a move over only once the server shows the
  // window: GTK's own "mapped" is set at the request, "map-event" comes from
  // the server.
  bool shown = false;
  g_signal_connect(w.GetWidget(), "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer seen) {
                     *static_cast<bool*>(seen) = true;
                     return FALSE;
                   }),
                   &shown);
  w.SetWindowPos(100, 100);
  w.ShowWindow(true);
  ASSERT_TRUE(PumpUntil([&] { return shown && w.GetWindowRect().left == 100; }));
  testing_support::XDrag(150, 150, 50, 30);
  PumpUntil([&] { return w.GetWindowRect().left != 100; }, 2000);
  EXPECT_EQ(w.GetWindowRect().left, 150);
  EXPECT_EQ(w.GetWindowRect().top, 130);
}

class TestDialog : public Dialog {
 public:
  explicit TestDialog(std::function<void(TestDialog&)> whileShown) : whileShown_(std::move(whileShown)) {
    Template().width = 120;
    Template().height = 80;
    // Should a key or click get lost, the run still ends, with a code of its own.
    safety_ = g_timeout_add(
        30000,
        +[](gpointer self) {
          auto* me = static_cast<TestDialog*>(self);
          me->safety_ = 0;
          me->EndDialog(-9);
          return G_SOURCE_REMOVE;
        },
        this);
  }
  ~TestDialog() override {
    if (safety_) g_source_remove(safety_);
  }
  bool OnInitDialog() override {
    ++inits;
    PostMessage(WM_USER + 1);
    Messages().On(WM_USER + 1, [this](WPARAM, LPARAM) {
      whileShown_(*this);
      return 0;
    });
    return true;
  }
  int inits = 0;

 private:
  std::function<void(TestDialog&)> whileShown_;
  guint safety_ = 0;
};

// A real key into whatever window has the keyboard focus, through the X server.
void PressKey(const std::string& key) {
  EXPECT_TRUE(testing_support::RunXdotool({"key", key})) << "xdotool failed";
}

// Waits until the window manager gave `d` the keyboard focus.
bool WaitActive(Window& w) {
  return PumpUntil([&] { return w.IsActive(); }, 10000);
}

TEST(DialogModal, EveryWayOutReturnsItsCodeAndTheWindowIsGoneAfterwards) {
  MRLN_REQUIRE_DISPLAY();
  if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
  struct Case {
    const char* name;
    const char* key;  // pressed once the dialog has the focus; none: EndDialog(77)
    int expected;
  };
  const Case cases[] = {
      {"EndDialog", nullptr, 77},
      {"Enter", "Return", IDOK},
      {"keypad Enter", "KP_Enter", IDOK},
      {"Escape", "Escape", IDCANCEL},
      // The window manager's close (openbox binds it to Alt+F4).
      {"window manager close", "alt+F4", IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool visibleWhileRunning = false;
    TestDialog dialog([&](TestDialog& d) {
      visibleWhileRunning = d.IsWindowVisible() && d.IsModalRunning();
      if (!c.key) {
        d.EndDialog(77);
        return;
      }
      ASSERT_TRUE(WaitActive(d));
      PressKey(c.key);
    });
    EXPECT_EQ(dialog.DoModal(), c.expected);
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.inits, 1);
  }
}

TEST(DialogModal, EnterTakenByTheFocusedChildIsNoDialogCommand) {
  MRLN_REQUIRE_DISPLAY();
  if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
  int ok = 0;
  int activated = 0;
  TestDialog dialog([&](TestDialog& d) {
    d.Messages().OnCommand(IDOK, [&] { ++ok; });
    GtkWidget* entry = gtk_entry_new();
    g_signal_connect(entry, "activate",
                     G_CALLBACK(+[](GtkEntry*, gpointer count) { ++*static_cast<int*>(count); }), &activated);
    d.PlaceChild(entry, 0, 0, 100, 24);
    gtk_widget_show(entry);
    gtk_widget_grab_focus(entry);
    ASSERT_TRUE(WaitActive(d));
    EXPECT_TRUE(testing_support::RunXdotool({"type", "--delay", "30", "abc"}));
    PressKey("Return");
    PumpUntil([&] { return activated > 0; }, 5000);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "abc");
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(ok, 0);  // the entry took it
    gtk_window_set_focus(d.GetGtkWindow(), nullptr);
    PressKey("Return");
    PumpUntil([&] { return ok > 0; }, 5000);
    EXPECT_EQ(ok, 1);  // nobody else wanted it: the dialog's IDOK
    d.EndDialog(9);
  });
  EXPECT_EQ(dialog.DoModal(), 9);
}

// A click at the middle of a window's client area through the X server.
void ClickInto(Window& w, int x, int y) {
  const Rect r = w.GetWindowRect();
  EXPECT_TRUE(testing_support::XClick(r.left + x, r.top + y)) << "xdotool failed";
}

// A modal run disables its owner and nothing else: another top-level window of
// the process still takes clicks and typing, and the owner takes input again
// once the dialog has ended.
TEST(DialogModal, OnlyTheOwnerIsBlockedWhileItRuns) {
  MRLN_REQUIRE_DISPLAY();
  if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
  WindowStyle style;
  style.width = 300;
  style.height = 200;
  RecordingWindow owner;
  int ownerPresses = 0;
  owner.Messages().On(WM_LBUTTONDOWN, [&](WPARAM, LPARAM) {
    ++ownerPresses;
    return 0;
  });
  ASSERT_TRUE(owner.CreateNativeWindow(style));
  owner.SetWindowPos(40, 40);
  owner.ShowWindow(true);
  Window other;
  ASSERT_TRUE(other.CreateNativeWindow(style));
  GtkWidget* entry = gtk_entry_new();
  other.PlaceChild(entry, 20, 20, 200, 30);
  gtk_widget_show(entry);
  other.SetWindowPos(600, 300);
  other.ShowWindow(true);
  ASSERT_TRUE(
      PumpUntil([&] { return owner.GetWindowRect().left == 40 && other.GetWindowRect().left == 600; }));
  PumpFor(300);

  bool ownerDisabled = false;
  TestDialog dialog([&](TestDialog& d) {
    ASSERT_TRUE(WaitActive(d));
    ownerDisabled = !owner.IsWindowEnabled();
    ClickInto(owner, 250, 180);  // off the dialog, which sits in the middle
    ClickInto(other, 60, 35);
    EXPECT_TRUE(PumpUntil([&] { return other.IsActive(); }, 5000));
    EXPECT_TRUE(testing_support::RunXdotool({"type", "--delay", "30", "typed"}));
    PumpUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == "typed"; }, 5000);
    d.EndDialog(IDOK);
  });
  dialog.SetOwner(&owner);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(ownerPresses, 0);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "typed");
  EXPECT_TRUE(owner.IsWindowEnabled());
  ClickInto(owner, 250, 180);
  EXPECT_TRUE(PumpUntil([&] { return ownerPresses == 1; }, 5000));
}

TEST(DialogModal, TimersAndPostsKeepRunningInsideTheNestedLoop) {
  MRLN_REQUIRE_DISPLAY();
  RecordingWindow other;
  other.SetTimer(1, 5);
  TestDialog dialog([&](TestDialog& d) {
    other.PostMessage(kMsg, 9, 0);
    d.SetTimer(3, 60);
    d.Messages().On(WM_TIMER, [&d](WPARAM, LPARAM) {
      d.EndDialog(5);
      return 0;
    });
  });
  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_FALSE(other.ticks.empty());
  EXPECT_EQ(other.seen, std::vector<int>{9});
}

TEST(ColorKeyShape, KeepsEveryPixelButPureOpaqueGreen) {
  CairoSurfacePtr img(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2));
  cairo_surface_flush(img.get());
  auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(img.get()));
  const int stride = cairo_image_surface_get_stride(img.get()) / 4;
  // Row 0: green, near-green, green, red. Row 1: all green.
  const std::uint32_t row0[] = {0xFF00FF00, 0xFF00FE00, 0xFF00FF00, 0xFFFF0000};
  for (int x = 0; x < 4; ++x) {
    px[x] = row0[x];
    px[stride + x] = 0xFF00FF00;
  }
  cairo_surface_mark_dirty(img.get());
  CairoRegionPtr region = ColorKeyRegion(img.get(), kColorKeyGreen);
  ASSERT_TRUE(region);
  EXPECT_EQ(cairo_region_contains_point(region.get(), 0, 0), FALSE);
  EXPECT_EQ(cairo_region_contains_point(region.get(), 1, 0), TRUE);
  EXPECT_EQ(cairo_region_contains_point(region.get(), 2, 0), FALSE);
  EXPECT_EQ(cairo_region_contains_point(region.get(), 3, 0), TRUE);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(cairo_region_contains_point(region.get(), x, 1), FALSE);
}

}  // namespace
