// The message box's ways out and drawing, and the mask's animation.
#include <gtest/gtest.h>

#include "platform/UiThread.h"
#include "tests/support/GuiTest.h"
#include "tests/support/XInput.h"
#include "ui/CCustomMessageBox.h"
#include "ui/CMenbanDlg.h"
#include "ui/Drawing.h"

using namespace ui;
using testing_support::PumpFor;
using testing_support::PumpUntil;

namespace {

// Runs `box` modally and does `action` once it is on screen with the focus.
// Should the input get lost, the box ends itself with -5.
int RunWith(CCustomMessageBox& box, std::function<void(CCustomMessageBox&)> action) {
  platform::QueueOnUiThread([&box, action] {
    PumpUntil([&] { return box.IsWindowVisible() && box.IsActive(); }, 10000);
    box.Messages().On(platform::WM_TIMER, [&box](platform::WPARAM, platform::LPARAM) {
      box.EndDialog(-5);
      return 0;
    });
    box.SetTimer(99, 15000);
    action(box);
  });
  const int result = box.DoModal();
  box.KillTimer(99);
  return result;
}

TEST(CCustomMessageBox, LayoutDefaultCaptionAndTrimmedText) {
  MRLN_REQUIRE_DISPLAY();
  CCustomMessageBox box(nullptr);
  EXPECT_EQ(box.GetCaption(), "温馨提示");
  EXPECT_EQ(box.GetText(), "");
  RunWith(box, [](CCustomMessageBox& b) {
    EXPECT_EQ(b.GetClientRect(), (platform::Rect{0, 0, 256, 110}));
    EXPECT_EQ(b.CloseButton().GetRect(), (platform::Rect{237, 10, 246, 19}));
    EXPECT_EQ(b.OkButton().GetRect(), (platform::Rect{36, 66, 118, 100}));
    EXPECT_EQ(b.CancelButton().GetRect(), (platform::Rect{138, 66, 220, 100}));
    platform::CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 110));
    platform::CairoPtr cr(cairo_create(s.get()));
    b.PaintClient(cr.get());
    EXPECT_FALSE(b.TextWasTrimmed());
    std::string longText;
    for (int i = 0; i < 10; ++i) longText += "您是否退出当前服务器，重新选择新服务器？";
    b.SetCaptionAndText("选服", longText);
    b.PaintClient(cr.get());
    EXPECT_TRUE(b.TextWasTrimmed());
    b.EndDialog(platform::IDOK);
  });
}

// A question longer than one line: the box grows so that the whole text lies
// above the buttons, drawn untrimmed; a short one keeps the box's own size.
TEST(CCustomMessageBox, ALongQuestionFitsAboveTheButtons) {
  MRLN_REQUIRE_DISPLAY();
  const struct {
    const char* text;
    bool taller;
  } cases[] = {
      {"是否退出？", false},
      {"您是否退出当前服务器，重新选择新服务器？", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CCustomMessageBox box(nullptr);
    box.SetCaptionAndText("选服", c.text);
    RunWith(box, [&](CCustomMessageBox& b) {
      const platform::Rect client = b.GetClientRect();
      EXPECT_EQ(client.Height() > 110, c.taller) << client.Height();
      EXPECT_EQ(client.Height(), b.Height());
      const platform::Rect text = b.TextRect();
      EXPECT_LE(text.bottom, b.OkButton().GetRect().top);
      EXPECT_LE(text.bottom, b.CancelButton().GetRect().top);
      EXPECT_EQ(b.OkButton().GetRect().bottom, client.bottom - 10);
      EXPECT_GE(text.Height(), ui::MeasureStringHeight(c.text, FontChoice{"arial", 11, false}, text.Width()));
      platform::CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, client.Height()));
      platform::CairoPtr cr(cairo_create(s.get()));
      b.PaintClient(cr.get());
      EXPECT_FALSE(b.TextWasTrimmed());
      b.EndDialog(platform::IDOK);
    });
  }
}

TEST(CMenbanDlg, FramesCycleOnTimer5000AndContinueAcrossShowings) {
  MRLN_REQUIRE_DISPLAY();
  platform::Window owner;
  platform::WindowStyle style;
  style.width = 400;
  style.height = 300;
  owner.CreateNativeWindow(style);
  CMenbanDlg mask(&owner);
  ASSERT_TRUE(mask.Create());
  EXPECT_FALSE(mask.IsWindowVisible());
  mask.MoveWindow(0, 0, 400, 300);

  auto tick = [&](unsigned id = CMenbanDlg::kAnimationTimer) {
    mask.SendMessage(platform::WM_TIMER, id, 0);
    return mask.GetCurrentFrame();
  };
  // First showing: the first tick redraws frame 1, then 2, 3, 4, 1.
  mask.ShowWindow(true);
  EXPECT_EQ(mask.GetCurrentFrame(), 1);
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(tick());
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(tick(4242), 1);  // other timers change nothing
  EXPECT_EQ(mask.GetFrameCounter(), 2);
  mask.ShowWindow(false);
  // Second showing, driven by the real timer: it goes on from frame 2.
  mask.ShowWindow(true);
  mask.SetTimer(CMenbanDlg::kAnimationTimer, 200);
  ASSERT_TRUE(PumpUntil([&] { return mask.GetFrameCounter() == 4; }, 1000));
  mask.KillTimer(CMenbanDlg::kAnimationTimer);
  EXPECT_EQ(mask.GetCurrentFrame(), 3);
  // The frame sits centred, 40 pixels above the middle.
  EXPECT_EQ(mask.FrameRect(), (platform::Rect{188, 98, 211, 121}));
}

}  // namespace

namespace {

TEST(CCustomMessageBox, DraggedByItsBackgroundButNotByAButton) {
  MRLN_REQUIRE_DISPLAY();
  if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
  CCustomMessageBox box(nullptr);
  platform::Rect before, afterDrag, afterButton;
  bool stillOpen = false;
  CTouchButton::Face hoverFace = CTouchButton::Face::None;
  const int result = RunWith(box, [&](CCustomMessageBox& b) {
    before = b.GetWindowRect();  // it has the focus: the window manager has placed it
    testing_support::XDrag(before.left + 20, before.top + 50, 60, 40);
    PumpUntil([&] { return b.GetWindowRect().left != before.left; }, 2000);
    afterDrag = b.GetWindowRect();
    // A press on the OK button and a move never drag the box, and a release
    // off the button is no click; a press and release on it is one.
    const platform::Rect ok = b.OkButton().GetRect();
    const std::string okX = std::to_string(afterDrag.left + ok.left + 10);
    const std::string okY = std::to_string(afterDrag.top + ok.top + 10);
    testing_support::RunXdotool({"mousemove", okX, okY});
    PumpUntil([&] { return b.OkButton().IsHover(); }, 1000);
    hoverFace = b.OkButton().CurrentFace();
    testing_support::XDrag(afterDrag.left + ok.left + 10, afterDrag.top + ok.top + 10, 190 - ok.left,
                           140 - ok.top);  // returns once the drag was handled
    afterButton = b.GetWindowRect();
    stillOpen = b.IsWindowVisible();
    testing_support::RunXdotool({"mousemove", okX, okY, "sleep", "0.2", "click", "1"});
  });
  EXPECT_EQ(afterDrag.left - before.left, 60);
  EXPECT_EQ(afterDrag.top - before.top, 40);
  EXPECT_EQ(afterButton, afterDrag);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(hoverFace, CTouchButton::Face::Hover);
  EXPECT_EQ(result, platform::IDOK);
}

}  // namespace
