#pragma once
// The skin's drawing conventions on cairo and Pango:
// - images are drawn at their own pixel size, top-left at the given point;
// - tile backgrounds are a repeating surface pattern anchored at the
//   rectangle's top-left corner;
// - text is a Pango layout with the size in pixels, in a layout rectangle,
//   with alignment and ellipsis trimming; "arial" is Arial through fontconfig
//   (any sans-serif when missing), "宋体" is SimSun with a CJK fallback.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/Rect.h"
#include "ui/Image.h"

namespace ui {

struct Argb {
  std::uint8_t a, r, g, b;
};

struct FontChoice {
  std::string family = "arial";
  double pixelSize = 12;
  bool bold = false;
};

// The GDI point-size font "宋体" 9 pt, at 96 dots per inch.
inline FontChoice SongTi9() {
  return {"宋体", 12, false};
}

enum class TextAlign { Near, Center, Far };

struct TextFormat {
  TextAlign align = TextAlign::Near;
  bool verticalCenter = false;
  bool singleLine = false;
  bool ellipsis = false;  // trim what does not fit with "…"
};

struct RectF {
  double x, y, width, height;
};

// The family list handed to fontconfig for a family name of the artwork.
std::string FontFamilyList(const std::string& family);

void DrawImage(cairo_t* cr, const Image* image, int x, int y);
void DrawSurface(cairo_t* cr, cairo_surface_t* surface, int x, int y);
// Fills `rect` with `tile` repeated, anchored at the rectangle's corner.
void FillTiled(cairo_t* cr, const Image* tile, const platform::Rect& rect);
void FillSolid(cairo_t* cr, const platform::Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The height in pixels `text` takes wrapped at `width` (as DrawString lays
// out multi-line text), measured on an image surface.
int MeasureStringHeight(const std::string& text, const FontChoice& font, double width);

// Draws `text` into `layout`. Multi-line text wraps at the rectangle's width
// and is cut at its height. Returns true when the text had to be trimmed.
bool DrawString(cairo_t* cr, const std::string& text, const FontChoice& font, const RectF& layout,
                const TextFormat& format, Argb colour);

}  // namespace ui
