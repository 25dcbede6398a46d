/*
 * Turns an image surface into a cairo region that covers every pixel not of the key colour, built
 * from one-row rectangles. It returns null for a missing or non-image surface, or for a format
 * other than ARGB32 or RGB24.
 */
#include "platform/ColorKeyShape.h"

#include <cstring>

namespace platform {
namespace {

bool IsKey(std::uint32_t argb, Rgb key, bool hasAlpha) {
  const std::uint32_t a = argb >> 24;
  // With alpha, only a fully opaque pixel can match, so any translucent pixel stays in the region;
  // for RGB24 the top byte is ignored.
  if (hasAlpha && a != 0xFF) return false;
  return ((argb >> 16) & 0xFF) == key.r && ((argb >> 8) & 0xFF) == key.g && (argb & 0xFF) == key.b;
}

}  // namespace

CairoRegionPtr ColorKeyRegion(cairo_surface_t* image, Rgb key) {
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
  // Flushing makes pending drawing reach pixel memory before it is read.
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const bool hasAlpha = format == CAIRO_FORMAT_ARGB32;

  CairoRegionPtr region(cairo_region_create());
  // One rectangle per run of kept pixels in a row keeps the region small for
  // artwork whose see-through parts are a few corner blocks.
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    int x = 0;
    while (x < width) {
      std::uint32_t px;
      // Four bytes are read in native order, the way cairo stores each 32-bit pixel; memcpy avoids
      // an unaligned load.
      std::memcpy(&px, row + 4 * x, 4);
      if (IsKey(px, key, hasAlpha)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width) {
        std::memcpy(&px, row + 4 * x, 4);
        if (IsKey(px, key, hasAlpha)) break;
        ++x;
      }
      // A row of key, key, A, A, A, key yields one rectangle at x 2 with width 3 and height 1.
      const cairo_rectangle_int_t run{start, y, x - start, 1};
      cairo_region_union_rectangle(region.get(), &run);
    }
  }
  return region;
}

}  // namespace platform
