#pragma once
// Reading back what was painted.
#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace testing_support {

// One pixel of an image surface as cairo stores it (premultiplied ARGB32).
inline std::uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  std::uint32_t px;
  std::memcpy(&px, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
  return px;
}

}  // namespace testing_support
