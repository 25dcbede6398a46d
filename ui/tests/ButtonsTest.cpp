// The two skinned buttons on a real window under the GUI bench's X server.
#include <gtest/gtest.h>

#include <cstring>

#include "core/LauncherProtocol.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Pixels.h"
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
    ShowWindow(true);
  }
  void OnPaint(cairo_t* cr) override { FillSolid(cr, {0, 0, 300, 120}, colour[0], colour[1], colour[2]); }
  std::uint8_t colour[3] = {10, 20, 30};
  std::map<unsigned, int> commands;
  int lhsClicks = 0;
};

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
    parent = std::make_unique<Parent>();
    button.Create(parent.get(), 1);
    button.SetWindowPos(20, 30, 82, 34);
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
      {"enter", [&] { button.OnPointerEnter(); }, CTouchButton::Face::Hover, expectHover.get()},
      {"press", [&] { button.OnLButtonDown(5, 5); }, CTouchButton::Face::Pressed, expectPressed.get()},
      {"drag out", [&] { button.OnPointerMove(200, 5); }, CTouchButton::Face::Normal, expectNormal.get()},
      {"drag back", [&] { button.OnPointerMove(6, 6); }, CTouchButton::Face::Pressed, expectPressed.get()},
      {"release", [&] { button.OnLButtonUp(6, 6); }, CTouchButton::Face::Hover, expectHover.get()},
      {"leave", [&] { button.OnPointerLeave(); }, CTouchButton::Face::Normal, expectNormal.get()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(button.CurrentFace(), step.face);
    EXPECT_TRUE(SameImage(PaintOf(button).get(), step.expected));
  }
  EXPECT_EQ(parent->commands[1], 1);  // the release on the button was one click
}

TEST_F(TouchButtonTest, FacesKeepTheBackgroundOfTheFirstPaint) {
  button.SetImages(318, 318, 318);  // 9 x 9: the rest of the face is background
  PaintOf(button);
  parent->colour[0] = 200;
  button.SetImages(316, 316, 316);  // not rebuilt either
  auto later = PaintOf(button);
  EXPECT_EQ(Pixel(later.get(), 60, 30), 0xFF0A141Eu);  // still (10, 20, 30)
}

GdkEvent* ButtonEvent(GtkWidget* widget, GdkEventType type) {
  GdkEvent* ev = gdk_event_new(type);
  ev->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  ev->button.button = 1;
  ev->button.x = 10;
  ev->button.y = 10;
  ev->button.time = GDK_CURRENT_TIME;
  gdk_event_set_device(ev, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  return ev;
}

TEST_F(TouchButtonTest, DoubleClickCountsAsTwoClicks) {
  button.SetImages(316, 315, 315);
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_window(button.GetWidget()) != nullptr; }));
  for (GdkEventType type :
       {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* ev = ButtonEvent(button.GetWidget(), type);
    gtk_widget_event(button.GetWidget(), ev);
    gdk_event_free(ev);
  }
  EXPECT_EQ(parent->commands[1], 2);
}

TEST_F(TouchButtonTest, TooltipAppearsAfterItsDelayOnlyWithText) {
  button.SetImages(316, 315, 315);
  button.SetToolTipText("", true);
  EXPECT_EQ(button.GetToolTip(), nullptr);  // empty text: no tooltip at all
  button.SetToolTipText("选择新的服务器", true);
  ASSERT_NE(button.GetToolTip(), nullptr);
  EXPECT_EQ(button.GetToolTip()->GetInitialDelay(), 2000u);
  button.OnPointerEnter();
  PumpFor(1500);
  EXPECT_FALSE(button.GetToolTip()->IsShowing());
  EXPECT_TRUE(PumpUntil([&] { return button.GetToolTip()->IsShowing(); }, 1500));
  button.OnPointerLeave();
  EXPECT_FALSE(button.GetToolTip()->IsShowing());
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
    parent = std::make_unique<Parent>();
    button.Create(parent.get(), Rect{});
    button.SetWindowPos(10, 3, 180, 24);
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
  button.OnPointerMove(5, 5);
  button.OnLButtonDown(5, 5);
  button.OnPointerLeave();
  button.OnPointerMove(6, 6);
  button.OnLButtonUp(6, 6);
  EXPECT_EQ(parent->lhsClicks, 0);
  button.OnLButtonUp(6, 6);  // a release without a press
  EXPECT_EQ(parent->lhsClicks, 0);
  button.OnLButtonDown(6, 6);
  button.OnLButtonUp(6, 6);
  EXPECT_EQ(parent->lhsClicks, 1);
  button.OnLButtonDown(6, 6);
  button.OnPointerMove(300, 6);  // dragged off while held: also leaving
  button.OnLButtonUp(300, 6);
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
  button.OnPointerMove(3, 3);
  EXPECT_EQ(Painted(), 0xFF00FF00u);  // hover
  button.OnLButtonDown(3, 3);
  EXPECT_EQ(Painted(), 0xFF0000FFu);  // pressed
}

TEST_F(LhsButtonTest, MissingImageGivesRedFillsAndAnEmptyLabelDrawsOnlyTheImage) {
  EXPECT_EQ(Painted(), 0xFF640000u);  // red 100
  button.OnPointerMove(3, 3);
  EXPECT_EQ(Painted(), 0xFFB40000u);  // red 180
  button.OnLButtonDown(3, 3);
  EXPECT_EQ(Painted(), 0xFFFA0000u);  // red 250
  button.OnPointerLeave();

  auto image = LoadPngImage(333);
  auto expected = NewSurface(180, 24);
  {
    platform::CairoPtr cr(cairo_create(expected.get()));
    DrawImage(cr.get(), image.get(), 0, 0);
  }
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
