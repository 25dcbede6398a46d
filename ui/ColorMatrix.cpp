/*
 * HoverChannel maps one straight-alpha channel, and ApplyHoverMatrix runs it over every pixel of
 * an ARGB32 surface, converting cairo's premultiplied values out and back in.
 */
#include "ui/ColorMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

std::uint8_t HoverChannel(std::uint8_t v) {
  // For example, 200 becomes 223 and 0 becomes 13; every value from 231 up clamps to 255.
  const double out = std::min(1.0, 1.05 * (v / 255.0) + 0.05);
  return static_cast<std::uint8_t>(std::lround(out * 255.0));
}

void ApplyHoverMatrix(cairo_surface_t* image) {
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
    return;
  // The flush comes before the data is read directly, and the mark_dirty at the end tells cairo
  // the pixels changed.
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x;
      std::uint32_t px;
      std::memcpy(&px, p, 4);
      const std::uint32_t a = px >> 24;
      if (a == 0) continue;  // fully transparent: nothing to brighten
      auto channel = [&](int shift) {
        const std::uint32_t premul = (px >> shift) & 0xFF;
        // A pixel with alpha 128 and a stored 64 unpremultiplies to 128, maps to 147 and is stored
        // again as 74.
        const auto straight =
            static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premul * 255 + a / 2) / a));
        return static_cast<std::uint32_t>((HoverChannel(straight) * a + 127) / 255);
      };
      px = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
      std::memcpy(p, &px, 4);
    }
  }
  cairo_surface_mark_dirty(image);
}

}  // namespace ui
