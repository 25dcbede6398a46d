/*
 * Implements the drawing helpers on cairo and Pango. Each helper saves and restores the context's
 * state around its work. DrawString and MeasureStringHeight share MakeLayout, so measured heights
 * follow the same wrapping rules as drawn text. Single untrimmed lines are laid out at their
 * natural width; DrawString then places them itself and clips them to the layout rectangle.
 */
#include "ui/Drawing.h"
#include "platform/CairoPtr.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>

#include "core/GLibPtr.h"

namespace ui {

std::string FontFamilyList(const std::string& family) {
  std::string lower = family;
  // Lowercasing matches "Arial" or "ARIAL"; "宋体" is compared as given.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "arial") return "Arial,sans-serif";
  // Without SimSun, the listed CJK face beats fontconfig's generic fallback
  // for Latin letters too, so a label keeps one look.
  if (family == "宋体" || lower == "simsun") return "SimSun,WenQuanYi Zen Hei,sans-serif";
  return family + ",sans-serif";
}

void DrawSurface(cairo_t* cr, cairo_surface_t* surface, int x, int y) {
  // A null surface draws nothing. The surface's size is read through the image-surface API, so it
  // must be an image surface.
  if (!surface) return;
  cairo_save(cr);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_rectangle(cr, x, y, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawImage(cairo_t* cr, const Image* image, int x, int y) {
  if (image) DrawSurface(cr, image->Surface(), x, y);
}

void FillTiled(cairo_t* cr, const Image* tile, const platform::Rect& rect) {
  if (!tile || !tile->IsOk() || rect.IsEmpty()) return;
  cairo_save(cr);
  // The pattern is anchored at the rectangle's corner, so the first tile always starts at (left,
  // top).
  cairo_set_source_surface(cr, tile->Surface(), rect.left, rect.top);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void FillSolid(cairo_t* cr, const platform::Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// The layout DrawString shows, before its place is chosen.
platform::GObjectPtr<PangoLayout> MakeLayout(cairo_t* cr, const std::string& text, const FontChoice& font,
                                             const RectF& layout, const TextFormat& format) {
  platform::GObjectPtr<PangoLayout> pango(pango_cairo_create_layout(cr));
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, FontFamilyList(font.family).c_str());
  // Absolute size is in device units, not points: pixelSize 12 becomes 12 * PANGO_SCALE.
  pango_font_description_set_absolute_size(desc, font.pixelSize * PANGO_SCALE);
  pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(pango.get(), desc);
  pango_font_description_free(desc);

  pango_layout_set_text(pango.get(), text.c_str(), -1);
  // A single line that is not trimmed is laid out at its natural width and
  // placed by hand, so that it never wraps and an overlong line is clipped
  // on both sides when centred, as single-line GDI text is.
  const bool naturalWidth = format.singleLine && !format.ellipsis;
  // With no width set, Pango neither wraps nor aligns, which is why DrawString computes x for this
  // case.
  if (!naturalWidth) {
    pango_layout_set_width(pango.get(), static_cast<int>(layout.width * PANGO_SCALE));
    pango_layout_set_alignment(pango.get(), format.align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                            : format.align == TextAlign::Far  ? PANGO_ALIGN_RIGHT
                                                                              : PANGO_ALIGN_LEFT);
  }
  if (format.singleLine) {
    pango_layout_set_single_paragraph_mode(pango.get(), TRUE);
    pango_layout_set_height(pango.get(), 0);  // one line
  } else {
    // Wrapping breaks at words and falls back to characters for a word wider than the rectangle.
    pango_layout_set_wrap(pango.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_height(pango.get(), static_cast<int>(layout.height * PANGO_SCALE));
  }
  pango_layout_set_ellipsize(pango.get(), format.ellipsis ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  return pango;
}

}  // namespace

int MeasureStringHeight(const std::string& text, const FontChoice& font, double width) {
  // Empty text or a non-positive width measures 0 without building a layout.
  if (text.empty() || width <= 0) return 0;
  // The 1 x 1 surface only provides a context to lay the text out on.
  platform::CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  platform::CairoPtr cr(cairo_create(surface.get()));
  // No height: every line counts.
  const TextFormat wrapped{TextAlign::Near, false, false, false};
  auto pango = MakeLayout(cr.get(), text, font, RectF{0, 0, width, 1}, wrapped);
  // Trimming is off in this format, so the whole wrapped text counts toward the height.
  pango_layout_set_height(pango.get(), -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(pango.get(), &w, &h);
  return h;
}

bool DrawString(cairo_t* cr, const std::string& text, const FontChoice& font, const RectF& layout,
                const TextFormat& format, Argb colour) {
  if (text.empty() || layout.width <= 0 || layout.height <= 0) return false;
  auto pango = MakeLayout(cr, text, font, layout, format);
  const bool naturalWidth = format.singleLine && !format.ellipsis;
  int width = 0, height = 0;
  pango_layout_get_pixel_size(pango.get(), &width, &height);
  double x = layout.x;
  // A 100-wide rectangle and a 140-wide line move x by -20, and the clip below cuts 20 units from
  // each side.
  if (naturalWidth && format.align == TextAlign::Center) x += (layout.width - width) / 2.0;
  if (naturalWidth && format.align == TextAlign::Far) x += layout.width - width;
  double y = layout.y;
  // A 30-high rectangle and a 16-high line move y down by 7.
  if (format.verticalCenter) y += (layout.height - height) / 2.0;

  cairo_save(cr);
  cairo_rectangle(cr, layout.x, layout.y, layout.width, layout.height);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, pango.get());
  cairo_restore(cr);

  // Natural width or height beyond the rectangle also counts as trimmed, since the clip cut that
  // text off.
  return pango_layout_is_ellipsized(pango.get()) || width > layout.width || height > layout.height;
}

}  // namespace ui
