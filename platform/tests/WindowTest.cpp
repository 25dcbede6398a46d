// The window machinery every launcher window stands on: message dispatch,
// send and post across threads, timers, modal runs and the colour-key shape.
#include <gtest/gtest.h>

#include <atomic>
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
  std::atomic<bool> returned = false;
  std::atomic<LRESULT> result = 0;
  std::thread worker([&, ref = w.Ref()] {
    result = ref.SendMessage(kMsg, 5, 6);
    returned = true;
  });
  // Nothing runs the handler until the UI thread iterates its context.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
  PumpFor(60);
  for (unsigned id : w->ticks) EXPECT_EQ(id, 7u);
  EXPECT_FALSE(w->ticks.empty());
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
  PumpFor(80);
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
  w.SetWindowPos(100, 100);
  w.ShowWindow(true);
  ASSERT_TRUE(PumpUntil([&] { return w.GetWindowRect().left == 100; }));
  PumpFor(300);
  testing_support::RunXdotool({"mousemove", "150", "150", "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                               "mousemove", "--sync", "200", "180", "sleep", "0.3", "mouseup", "1"});
  PumpUntil([&] { return w.GetWindowRect().left != 100; }, 2000);
  EXPECT_EQ(w.GetWindowRect().left, 150);
  EXPECT_EQ(w.GetWindowRect().top, 130);
}

class TestDialog : public Dialog {
 public:
  explicit TestDialog(std::function<void(TestDialog&)> whileShown) : whileShown_(std::move(whileShown)) {
    Template().width = 120;
    Template().height = 80;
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
};

GdkEventKey KeyEvent(guint keyval) {
  GdkEventKey key{};
  key.type = GDK_KEY_PRESS;
  key.keyval = keyval;
  return key;
}

TEST(DialogModal, EveryWayOutReturnsItsCodeAndTheWindowIsGoneAfterwards) {
  MRLN_REQUIRE_DISPLAY();
  struct Case {
    const char* name;
    std::function<void(TestDialog&)> action;
    int expected;
  };
  const std::vector<Case> cases = {
      {"EndDialog", [](TestDialog& d) { d.EndDialog(77); }, 77},
      {"command IDOK", [](TestDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); }, IDOK},
      {"command IDCANCEL", [](TestDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL, 0); }, IDCANCEL},
      {"window manager close",
       [](TestDialog& d) {
         GdkEvent* ev = gdk_event_new(GDK_DELETE);
         ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(d.GetWidget())));
         gtk_main_do_event(ev);
         gdk_event_free(ev);
       },
       IDCANCEL},
      {"Enter",
       [](TestDialog& d) {
         GdkEventKey key = KeyEvent(GDK_KEY_Return);
         gboolean handled = FALSE;
         g_signal_emit_by_name(d.GetWidget(), "key-press-event", &key, &handled);
       },
       IDOK},
      {"Escape",
       [](TestDialog& d) {
         GdkEventKey key = KeyEvent(GDK_KEY_Escape);
         gboolean handled = FALSE;
         g_signal_emit_by_name(d.GetWidget(), "key-press-event", &key, &handled);
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool visibleWhileRunning = false;
    TestDialog dialog([&](TestDialog& d) {
      visibleWhileRunning = d.IsWindowVisible() && d.IsModalRunning();
      c.action(d);
    });
    EXPECT_EQ(dialog.DoModal(), c.expected);
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.inits, 1);
  }
}

TEST(DialogModal, EnterTakenByTheFocusedChildIsNoDialogCommand) {
  MRLN_REQUIRE_DISPLAY();
  std::vector<int> okCommands;
  TestDialog dialog([&](TestDialog& d) {
    int ok = 0;
    d.Messages().OnCommand(IDOK, [&] { ++ok; });
    GtkWidget* entry = gtk_entry_new();
    d.PlaceChild(entry, 0, 0, 100, 24);
    gtk_widget_show(entry);
    gtk_widget_grab_focus(entry);
    GdkEventKey key = KeyEvent(GDK_KEY_Return);
    gboolean handled = FALSE;
    g_signal_emit_by_name(d.GetWidget(), "key-press-event", &key, &handled);
    okCommands.push_back(ok);  // the entry took it
    gtk_window_set_focus(d.GetGtkWindow(), nullptr);
    g_signal_emit_by_name(d.GetWidget(), "key-press-event", &key, &handled);
    okCommands.push_back(ok);  // nobody else wanted it: the dialog's IDOK
    d.EndDialog(9);
  });
  EXPECT_EQ(dialog.DoModal(), 9);
  EXPECT_EQ(okCommands, (std::vector<int>{0, 1}));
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
