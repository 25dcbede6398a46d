// The two skinned buttons on a real window under the GUI bench's X server.
#include <gtest/gtest.h>

#include <cstring>

#include "core/LauncherProtocol.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Pixels.h"
#include "tests/support/XInput.h"
#include "ui/CLhsButton.h"
#include "ui/CTouchButton.h"
#include "ui/ColorMatrix.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

using namespace ui;
using platform::Rect;
using testing_support::Pixel;
using testing_support::PumpFor;
using testing_support::PumpUntil;

namespace {

bool SameImage(cairo_surface_t* a, cairo_surface_t* b) {
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Pixel(a, x, y) != Pixel(b, x, y)) return false;
  return true;
}

platform::CairoSurfacePtr NewSurface(int w, int h) {
  return platform::CairoSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

// A parent that paints one solid colour and counts what reaches it.
class Parent : public platform::Window {
 public:
  Parent() {
    platform::WindowStyle style;
    style.width = 300;
    style.height = 120;
    CreateNativeWindow(style);
    Messages().On(platform::WM_COMMAND, [this](platform::WPARAM w, platform::LPARAM) {
      ++commands[platform::LoWord(w)];
      return 0;
    });
    Messages().On(protocol::WM_LHS_BUTTON_CLICKED, [this](platform::WPARAM, platform::LPARAM) {
      ++lhsClicks;
      return 0;
    });
    SetWindowPos(kLeft, kTop);
    ShowWindow(true);
  }
  // Where the window stands on the screen.
  static constexpr int kLeft = 100, kTop = 100;
  bool Placed() const {
    GdkWindow* gdk = gtk_widget_get_window(GetWidget());
    int x = 0, y = 0;
    if (gdk) gdk_window_get_origin(gdk, &x, &y);
    return gdk && gtk_widget_get_mapped(GetWidget()) && x == kLeft && y == kTop;
  }
  void OnPaint(cairo_t* cr) override { FillSolid(cr, {0, 0, 300, 120}, colour[0], colour[1], colour[2]); }
  std::uint8_t colour[3] = {10, 20, 30};
  std::map<unsigned, int> commands;
  int lhsClicks = 0;
};

// The real pointer, moved to a point of the parent's client area, pressed and
// released there; each waits for what the step must lead to.
void PointerTo(int x, int y) {
  EXPECT_TRUE(testing_support::RunXdotool(
      {"mousemove", std::to_string(Parent::kLeft + x), std::to_string(Parent::kTop + y)}));
}
// Moves the pointer onto a point of the parent until `reached` holds: the
// pointer goes back and forth by one pixel, so a first motion that came
// before the window was ready to see it is not the only one.
bool PointerOnto(int x, int y, const std::function<bool()>& reached) {
  int step = 0;
  return PumpUntil(
      [&] {
        if (reached()) return true;
        PointerTo(x + (step++ % 2), y);
        PumpUntil(reached, 300);
        return reached();
      },
      10000);
}
void PointerDown() {
  EXPECT_TRUE(testing_support::RunXdotool({"mousedown", "1"}));
}
void PointerUp() {
  EXPECT_TRUE(testing_support::RunXdotool({"mouseup", "1"}));
}

// The expected face: the parent's colour with `image` over it.
platform::CairoSurfacePtr Composite(const std::uint8_t rgb[3], cairo_surface_t* image, int w, int h) {
  auto out = NewSurface(w, h);
  platform::CairoPtr cr(cairo_create(out.get()));
  FillSolid(cr.get(), {0, 0, w, h}, rgb[0], rgb[1], rgb[2]);
  DrawSurface(cr.get(), image, 0, 0);
  return out;
}

platform::CairoSurfacePtr PaintOf(CTouchButton& b) {
  auto out = NewSurface(b.GetRect().Width(), b.GetRect().Height());
  platform::CairoPtr cr(cairo_create(out.get()));
  b.Paint(cr.get());
  return out;
}

class TouchButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MRLN_REQUIRE_DISPLAY();
    if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
    PointerTo(-50, -50);  // away from where the button will be
    parent = std::make_unique<Parent>();
    button.Create(parent.get(), 1);
    button.SetWindowPos(20, 30, 82, 34);
    ASSERT_TRUE(
        PumpUntil([&] { return parent->Placed() && gtk_widget_get_mapped(button.GetWidget()); }, 10000));
  }
  std::unique_ptr<Parent> parent;
  CTouchButton button;
};

TEST_F(TouchButtonTest, WithoutImagesItDrawsNothing) {
  auto painted = PaintOf(button);
  EXPECT_FALSE(button.FacesBuilt());
  EXPECT_EQ(button.CurrentFace(), CTouchButton::Face::None);
  EXPECT_EQ(Pixel(painted.get(), 40, 17), 0u);  // untouched: the parent shows through
}

TEST_F(TouchButtonTest, EachStateDrawsItsFaceBuiltOverTheParentsBackground) {
  button.SetImages(316, 313, 314);  // three different images, to tell them apart
  auto first = PaintOf(button);
  ASSERT_TRUE(button.FacesBuilt());
  auto normal = LoadPngImage(316), hover = LoadPngImage(313), pressed = LoadPngImage(314);
  auto expectNormal = Composite(parent->colour, normal->Surface(), 82, 34);
  auto expectPressed = Composite(parent->colour, pressed->Surface(), 82, 34);
  auto bright = NewSurface(82, 34);
  {
    platform::CairoPtr cr(cairo_create(bright.get()));
    cairo_set_source_surface(cr.get(), hover->Surface(), 0, 0);
    cairo_paint(cr.get());
  }
  ApplyHoverMatrix(bright.get());
  auto expectHover = Composite(parent->colour, bright.get(), 82, 34);

  EXPECT_TRUE(SameImage(first.get(), expectNormal.get()));
  struct Step {
    const char* what;
    std::function<void()> act;
    CTouchButton::Face face;
    cairo_surface_t* expected;
  };
  const Step steps[] = {
      {"enter", [&] { PointerOnto(40, 45, [&] { return button.IsHover(); }); }, CTouchButton::Face::Hover,
       expectHover.get()},
      {"press", [] { PointerDown(); }, CTouchButton::Face::Pressed, expectPressed.get()},
      {"drag out", [] { PointerTo(220, 45); }, CTouchButton::Face::Normal, expectNormal.get()},
      {"drag back", [] { PointerTo(42, 46); }, CTouchButton::Face::Pressed, expectPressed.get()},
      {"release", [] { PointerUp(); }, CTouchButton::Face::Hover, expectHover.get()},
      {"leave", [] { PointerTo(-50, -50); }, CTouchButton::Face::Normal, expectNormal.get()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_TRUE(PumpUntil([&] { return button.CurrentFace() == step.face; }, 5000));
    EXPECT_TRUE(SameImage(PaintOf(button).get(), step.expected));
  }
  EXPECT_TRUE(PumpUntil([&] { return parent->commands[1] == 1; }, 5000));  // the release on it was one click
}

TEST_F(TouchButtonTest, FacesKeepTheBackgroundOfTheFirstPaint) {
  button.SetImages(318, 318, 318);  // 9 x 9: the rest of the face is background
  PaintOf(button);
  parent->colour[0] = 200;
  button.SetImages(316, 316, 316);  // not rebuilt either
  auto later = PaintOf(button);
  EXPECT_EQ(Pixel(later.get(), 60, 30), 0xFF0A141Eu);  // still (10, 20, 30)
}

TEST_F(TouchButtonTest, DoubleClickCountsAsTwoClicks) {
  button.SetImages(316, 315, 315);
  PointerTo(40, 45);
  EXPECT_TRUE(testing_support::RunXdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  EXPECT_TRUE(PumpUntil([&] { return parent->commands[1] == 2; }, 5000));
  PumpUntil([] { return false; }, 300);  // and no third
  EXPECT_EQ(parent->commands[1], 2);
}

TEST_F(TouchButtonTest, TooltipAppearsAfterItsDelayOnlyWithText) {
  button.SetImages(316, 315, 315);
  button.SetToolTipText("", true);
  EXPECT_EQ(button.GetToolTip(), nullptr);  // empty text: no tooltip at all
  button.SetToolTipText("选择新的服务器", true);
  ASSERT_NE(button.GetToolTip(), nullptr);
  EXPECT_EQ(button.GetToolTip()->GetInitialDelay(), 2000u);
  ASSERT_TRUE(PointerOnto(40, 45, [&] { return button.IsHover(); }));
  PumpFor(1500);
  EXPECT_FALSE(button.GetToolTip()->IsShowing());
  EXPECT_TRUE(PumpUntil([&] { return button.GetToolTip()->IsShowing(); }, 5000));
  PointerTo(-50, -50);
  EXPECT_TRUE(PumpUntil([&] { return !button.GetToolTip()->IsShowing(); }, 5000));
}

std::unique_ptr<Image> SolidImage(int w, int h, double r, double g, double b) {
  auto s = NewSurface(w, h);
  platform::CairoPtr cr(cairo_create(s.get()));
  cairo_set_source_rgb(cr.get(), r, g, b);
  cairo_paint(cr.get());
  return std::make_unique<Image>(std::move(s));
}

class LhsButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MRLN_REQUIRE_DISPLAY();
    if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool missing";
    PointerTo(-50, -50);
    parent = std::make_unique<Parent>();
    button.Create(parent.get(), Rect{});
    button.SetWindowPos(10, 3, 180, 24);
    ASSERT_TRUE(
        PumpUntil([&] { return parent->Placed() && gtk_widget_get_mapped(button.GetWidget()); }, 10000));
  }
  // Colour of the painted button's top-left pixel.
  std::uint32_t Painted() {
    auto out = NewSurface(180, 24);
    platform::CairoPtr cr(cairo_create(out.get()));
    button.Paint(cr.get());
    return Pixel(out.get(), 1, 1);
  }
  std::unique_ptr<Parent> parent;
  CLhsButton button;
};

TEST_F(LhsButtonTest, OnlyAPressAndReleaseWithoutLeavingIsAClick) {
  // Pressed, moved off and back on, released: leaving ended the press.
  ASSERT_TRUE(PointerOnto(15, 8, [&] { return button.IsHover(); }));
  PointerDown();
  ASSERT_TRUE(PumpUntil([&] { return button.IsPressed(); }, 5000));
  PointerTo(15, 80);
  ASSERT_TRUE(PumpUntil([&] { return !button.IsPressed(); }, 5000));
  PointerTo(16, 9);
  PointerUp();
  // Pressed beside the button and released on it: the press was not its own.
  PointerTo(250, 80);
  PointerDown();
  PointerTo(17, 10);
  PointerUp();
  testing_support::XRoundTrip();  // the release was handled
  EXPECT_EQ(parent->lhsClicks, 0);
  // Pressed and released on it: one click.
  ASSERT_TRUE(PointerOnto(18, 9, [&] { return button.IsHover(); }));
  PointerDown();
  ASSERT_TRUE(PumpUntil([&] { return button.IsPressed(); }, 5000));
  PointerUp();
  ASSERT_TRUE(PumpUntil([&] { return parent->lhsClicks == 1; }, 5000));
  // Pressed on it and dragged off while held: also leaving.
  PointerDown();
  ASSERT_TRUE(PumpUntil([&] { return button.IsPressed(); }, 5000));
  PointerTo(250, 9);
  ASSERT_TRUE(PumpUntil([&] { return !button.IsPressed(); }, 5000));
  PointerUp();
  testing_support::XRoundTrip();  // the release was handled
  EXPECT_EQ(parent->lhsClicks, 1);
}

TEST_F(LhsButtonTest, ImagesPerStateAndHighlight) {
  button.SetImages(SolidImage(180, 24, 1, 0, 0), SolidImage(180, 24, 0, 1, 0), SolidImage(180, 24, 0, 0, 1));
  EXPECT_EQ(Painted(), 0xFFFF0000u);  // normal
  button.SetHighlight(1);
  EXPECT_EQ(Painted(), 0xFF0000FFu);  // highlight 1: pressed image, mouse elsewhere
  button.SetHighlight(2);
  EXPECT_EQ(Painted(), 0xFFFF0000u);  // any other value: no effect
  button.SetHighlight(0);
  ASSERT_TRUE(PointerOnto(13, 6, [&] { return button.IsHover(); }));
  EXPECT_EQ(Painted(), 0xFF00FF00u);  // hover
  PointerDown();
  ASSERT_TRUE(PumpUntil([&] { return button.IsPressed(); }, 5000));
  EXPECT_EQ(Painted(), 0xFF0000FFu);  // pressed
  PointerTo(250, 80);                 // off the button before the release: no click
  PointerUp();
}

TEST_F(LhsButtonTest, MissingImageGivesRedFillsAndAnEmptyLabelDrawsOnlyTheImage) {
  EXPECT_EQ(Painted(), 0xFF640000u);  // red 100
  ASSERT_TRUE(PointerOnto(13, 6, [&] { return button.IsHover(); }));
  EXPECT_EQ(Painted(), 0xFFB40000u);  // red 180
  PointerDown();
  ASSERT_TRUE(PumpUntil([&] { return button.IsPressed(); }, 5000));
  EXPECT_EQ(Painted(), 0xFFFA0000u);  // red 250
  PointerTo(250, 80);
  ASSERT_TRUE(PumpUntil([&] { return !button.IsHover(); }, 5000));
  PointerUp();

  // The image over what the parent paints there: its see-through corners
  // show the parent.
  auto image = LoadPngImage(333);
  auto expected = Composite(parent->colour, image->Surface(), 180, 24);
  button.SetImages(LoadPngImage(333), LoadPngImage(319), LoadPngImage(319));
  auto plain = NewSurface(180, 24);
  {
    platform::CairoPtr cr(cairo_create(plain.get()));
    button.Paint(cr.get());
  }
  EXPECT_TRUE(SameImage(plain.get(), expected.get()));
  button.SetText("VIP专员");
  button.SetTextOffsets(-10, 4);
  auto labelled = NewSurface(180, 24);
  {
    platform::CairoPtr cr(cairo_create(labelled.get()));
    button.Paint(cr.get());
  }
  EXPECT_FALSE(SameImage(labelled.get(), expected.get()));
}

}  // namespace
