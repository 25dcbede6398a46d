// Images from the executable's resources, double buffering, text drawing and
// the hover colour transform. No display needed.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <cstring>
#include <map>

#include "platform/ColorKeyShape.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Pixels.h"
#include "ui/CGdiPlusBitmapResource.h"
#include "ui/CMyMemDC.h"
#include "ui/ColorMatrix.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

using namespace ui;
using testing_support::Pixel;

namespace {

// Each id maps to its expected width and height. The whole table is built first, so one loop
// checks every image and SCOPED_TRACE names the id that fails.
TEST(Artwork, EveryImageLoadsAtTheSizeItsWindowLaysOut) {
  std::map<unsigned, std::pair<int, int>> sizes = {{203, {203, 30}}, {172, {1, 30}},   {206, {92, 30}},
                                                   {333, {180, 24}}, {319, {180, 24}}, {306, {256, 110}},
                                                   {318, {9, 9}},    {275, {1, 1}}};
  // Ids that share a size are added in groups. Assigning through the map overwrites, so an id
  // listed twice keeps only its last size.
  for (unsigned id : {207, 208, 227, 220, 213, 228, 221, 217, 229, 209, 210, 230}) sizes[id] = {28, 26};
  for (unsigned id : {211, 212, 231, 224, 214, 234}) sizes[id] = {59, 24};
  for (unsigned id : {223, 215, 233}) sizes[id] = {97, 24};
  for (unsigned id : {226, 219, 236, 252, 253, 261}) sizes[id] = {78, 24};
  for (unsigned id : {316, 315, 314, 313}) sizes[id] = {82, 34};
  for (unsigned id : {310, 311, 312, 335, 331}) sizes[id] = {20, 20};
  for (unsigned id : {307, 308, 309}) sizes[id] = {25, 25};
  for (unsigned id : {276, 277, 278, 279}) sizes[id] = {23, 23};
  for (const auto& [id, size] : sizes) {
    SCOPED_TRACE(id);
    auto image = LoadPngImage(id);
    // ASSERT leaves the test at the first missing or undecodable image, so ids later in map order
    // go unchecked after such a failure.
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->IsOk());
    EXPECT_EQ(image->GetWidth(), size.first);
    EXPECT_EQ(image->GetHeight(), size.second);
  }
  // The mask tile: one black pixel at alpha 230 (premultiplied: colour 0).
  EXPECT_EQ(Pixel(LoadPngImage(275)->Surface(), 0, 0), 0xE6000000u);
}

TEST(Artwork, BackgroundsAndIcon) {
  auto login = LoadBitmapImage(129);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->GetWidth(), 666);
  EXPECT_EQ(login->GetHeight(), 403);
  auto chat = LoadBitmapImage(332);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->GetWidth(), 440);
  EXPECT_EQ(chat->GetHeight(), 413);
  // The login outline: the four corners are the key colour, the page area is not.
  auto shape = platform::ColorKeyRegion(login->Surface(), platform::kColorKeyGreen);
  for (auto [x, y] : {std::pair{0, 0}, {665, 402}, {0, 402}, {100, 2}, {100, 400}})
    EXPECT_FALSE(cairo_region_contains_point(shape.get(), x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{333, 200}, {333, 5}, {650, 5}, {5, 200}})
    EXPECT_TRUE(cairo_region_contains_point(shape.get(), x, y)) << x << "," << y;
  // The icon is requested at 32 pixels, but only its width is checked.
  auto icon = LoadIconPixbuf(273, 32);
  ASSERT_TRUE(icon);
  EXPECT_EQ(gdk_pixbuf_get_width(icon.get()), 32);
}

TEST(LoadPngImage, OnlyPngResourcesLoad) {
  // The earlier test loads 129 as a bitmap, so a null result here shows that the PNG loader looks
  // only among PNG resources.
  EXPECT_EQ(LoadPngImage(129), nullptr);  // a bitmap id, not a PNG one
  EXPECT_EQ(LoadPngImage(9999), nullptr);
  EXPECT_EQ(DecodePng({}), nullptr);
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  // An empty span and five bytes without a PNG signature both give null instead of an empty
  // surface.
  EXPECT_EQ(DecodePng(junk), nullptr);
}

// One holder is reused for every load. A second successful load replaces the first, so the width
// goes from 256 to 9. A failed load then leaves nothing behind.
TEST(CGdiPlusBitmapResource, ReloadingFreesTheFirstImageAndAFailureLeavesItEmpty) {
  CGdiPlusBitmapResource bitmap;
  // FreeImage is called before any load has happened.
  bitmap.FreeImage();  // safe when empty
  ASSERT_TRUE(bitmap.LoadPngResource(306));
  EXPECT_EQ(bitmap.GetWidth(), 256);
  EXPECT_GT(bitmap.HeldBytes(), 0u);
  ASSERT_TRUE(bitmap.LoadPngResource(318));
  EXPECT_EQ(bitmap.GetWidth(), 9);
  EXPECT_FALSE(bitmap.LoadPngResource(129));
  EXPECT_TRUE(bitmap.IsEmpty());
  EXPECT_EQ(bitmap.HeldBytes(), 0u);
}

// The clip is x 10 to 50 and y 20 to 50. An empty Rect makes the buffer take that clip box, so
// GetRect gives {10, 20, 50, 50}.
TEST(CMyMemDC, ZeroRectangleCoversTheClipBoxAndOnlyThatIsCopied) {
  platform::CairoSurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80));
  platform::CairoPtr cr(cairo_create(target.get()));
  cairo_rectangle(cr.get(), 10, 20, 40, 30);
  cairo_clip(cr.get());
  {
    CMyMemDC dc(cr.get(), platform::Rect{});
    EXPECT_TRUE(dc.IsMemDC());
    EXPECT_EQ(dc.GetRect(), (platform::Rect{10, 20, 50, 50}));
    // The fill covers the whole target in target coordinates, and only the part inside the clip
    // box ends up in the buffer.
    FillSolid(dc, {0, 0, 100, 80}, 255, 0, 0);   // same coordinates as the target
    EXPECT_EQ(Pixel(target.get(), 20, 30), 0u);  // nothing reaches the target yet
  }
  // Destroying dc copies the buffer back. (20, 30) and (49, 49) lie inside the box. (50, 50) lies
  // just past its exclusive right and bottom edges, and (5, 5) lies outside it.
  EXPECT_EQ(Pixel(target.get(), 20, 30), 0xFFFF0000u);
  EXPECT_EQ(Pixel(target.get(), 49, 49), 0xFFFF0000u);
  EXPECT_EQ(Pixel(target.get(), 50, 50), 0u);
  EXPECT_EQ(Pixel(target.get(), 5, 5), 0u);
}

// On a screen scaled by 2 the buffer has two pixels a unit: text drawn
// through it comes out exactly as text drawn straight onto the target.
TEST(CMyMemDC, BuffersAtTheTargetsPixelDensity) {
  // 240 x 60 pixels at device scale 2 give 120 x 30 user units, so both surfaces are drawn with
  // the same coordinates.
  auto scaled = [] {
    platform::CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 60));
    cairo_surface_set_device_scale(s.get(), 2, 2);  // 120 x 30 units
    return s;
  };
  auto draw = [](cairo_t* cr) {
    FillSolid(cr, {0, 0, 120, 30}, 20, 30, 60);
    DrawString(cr, "VIP专员-小月", SongTi9(), {0, 0, 120, 30}, {TextAlign::Center, true, true, false},
               {255, 255, 245, 190});
  };
  const platform::CairoSurfacePtr direct = scaled(), buffered = scaled();
  {
    platform::CairoPtr cr(cairo_create(direct.get()));
    draw(cr.get());
  }
  {
    platform::CairoPtr cr(cairo_create(buffered.get()));
    // The buffer covers the whole surface in units and is copied into `buffered` when dc goes out
    // of scope.
    CMyMemDC dc(cr.get(), platform::Rect{0, 0, 120, 30});
    draw(dc);
  }
  // Every device pixel is compared. A buffer with one pixel per unit would render the text coarser
  // and make some pixels differ.
  int differing = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 240; ++x) differing += Pixel(direct.get(), x, y) != Pixel(buffered.get(), x, y);
  EXPECT_EQ(differing, 0);
}

TEST(CMyMemDC, PrintingTargetIsDrawnOnDirectly) {
  // The PDF stream callback throws the output away, because the test only needs a printing surface
  // to hand to CMyMemDC.
  platform::CairoSurfacePtr pdf(cairo_pdf_surface_create_for_stream(
      [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr, 100, 100));
  platform::CairoPtr cr(cairo_create(pdf.get()));
  CMyMemDC dc(cr.get(), platform::Rect{0, 0, 10, 10});
  EXPECT_FALSE(dc.IsMemDC());
  // dc hands back the caller's context itself, so drawing goes straight to the PDF.
  EXPECT_EQ(dc.get(), cr.get());
}

TEST(HoverMatrix, BrightensColoursOfRealPixelsAndKeepsAlpha) {
  // 231 gives 1.05 * 231/255 + 0.05 ≈ 1.001, which clamps to 255. 0 gives 0.05 * 255 = 12.75,
  // which rounds to 13.
  EXPECT_EQ(HoverChannel(231), 255);
  EXPECT_EQ(HoverChannel(255), 255);
  EXPECT_EQ(HoverChannel(0), 13);
  EXPECT_EQ(HoverChannel(100), 118);  // 1.05 * 100/255 + 0.05 = 0.4618
  platform::CairoSurfacePtr img(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 1));
  platform::CairoPtr cr(cairo_create(img.get()));
  // SOURCE writes the colour and alpha exactly as given. The third pixel is never drawn, so it
  // stays fully transparent.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr.get(), 231 / 255.0, 0, 100 / 255.0, 1);
  cairo_rectangle(cr.get(), 0, 0, 1, 1);
  cairo_fill(cr.get());
  cairo_set_source_rgba(cr.get(), 1, 0, 0, 128 / 255.0);  // half transparent red
  cairo_rectangle(cr.get(), 1, 0, 1, 1);
  cairo_fill(cr.get());
  ApplyHoverMatrix(img.get());
  // The pixel is ARGB, so channel 231 becomes FF, 0 becomes 0D, and 100 becomes 76.
  EXPECT_EQ(Pixel(img.get(), 0, 0), 0xFFFF0D76u);  // 255, 13, 118
  const std::uint32_t half = Pixel(img.get(), 1, 0);
  EXPECT_EQ(half >> 24, 128u);                // alpha unchanged
  // Full red at alpha 128 is stored premultiplied as 128. Red is already 255, so hover leaves it
  // at 128, while green goes from 0 to 13 and is stored as about 13 * 128 / 255 ≈ 7.
  EXPECT_EQ((half >> 16) & 0xFF, 128u);       // red stays full (premultiplied)
  EXPECT_NEAR((half >> 8) & 0xFF, 7.0, 1.0);  // 13 of 255, premultiplied by 128
  EXPECT_EQ(Pixel(img.get(), 2, 0), 0u);      // transparent stays transparent
}

TEST(DrawString, LongTextIsCutWithAnEllipsisShortTextIsNot) {
  platform::CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 110));
  platform::CairoPtr cr(cairo_create(s.get()));
  // DrawString returns true only when the text had to be cut to fit the 200 x 30 box.
  const TextFormat format{TextAlign::Center, false, false, true};
  EXPECT_FALSE(DrawString(cr.get(), "是否退出Mirelune极速登录器？", {"arial", 11}, {28, 35, 200, 30}, format,
                          {255, 255, 255, 255}));
  std::string longText;
  // Twelve copies of the question cannot fit in 200 x 30, so the cut is reported.
  for (int i = 0; i < 12; ++i) longText += "您是否退出当前服务器，重新选择新服务器？";
  EXPECT_TRUE(DrawString(cr.get(), longText, {"arial", 11}, {28, 35, 200, 30}, format, {255, 255, 255, 255}));
}

TEST(DrawString, SingleLineTextNeverWrapsAndIsCentredAndClipped) {
  platform::CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 24));
  platform::CairoPtr cr(cairo_create(s.get()));
  const TextFormat single{TextAlign::Center, true, true, false};
  EXPECT_FALSE(DrawString(cr.get(), "VIP", SongTi9(), {0, 0, 100, 24}, single, {255, 255, 255, 255}));
  // Too long for the rectangle: one line, cut at both edges, reported as cut.
  EXPECT_TRUE(DrawString(cr.get(), "VIP专员-一个很长很长很长的名字", SongTi9(), {20, 0, 60, 24}, single,
                         {255, 255, 255, 255}));
  // Drawing is flushed before the test reads the image memory directly.
  cairo_surface_flush(s.get());
  auto alphaAt = [&](int x, int y) { return Pixel(s.get(), x, y) >> 24; };
  // The starting values lie outside the surface, so the first inked pixel sets each bound of the
  // ink's bounding box.
  int inkLeft = 100, inkRight = -1, inkTop = 24, inkBottom = -1;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 100; ++x)
      if (alphaAt(x, y)) {
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
      }
  // The rectangle runs from x 20 to 80, so ink reaching both ends shows the line was cut on both
  // sides rather than wrapped.
  EXPECT_LE(inkLeft, 21);             // runs into the left edge...
  EXPECT_GE(inkRight, 78);            // ...and the right one
  EXPECT_LT(inkRight, 80);            // but never past the rectangle
  EXPECT_LT(inkBottom - inkTop, 16);  // one line of 12-pixel text
}

TEST(DrawString, FontNamesOfTheArtworkMapToFontconfigFamilies) {
  // Each artwork font name becomes a comma-separated fontconfig list, and each list falls back to
  // sans-serif.
  EXPECT_EQ(FontFamilyList("arial"), "Arial,sans-serif");
  EXPECT_EQ(FontFamilyList("宋体"), "SimSun,WenQuanYi Zen Hei,sans-serif");
}

}  // namespace
