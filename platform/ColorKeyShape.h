#pragma once
// Colour-keyed window outlines: the region of an image's pixels that are not
// the key colour. Applied as the X window shape, it makes the key colour
// see-through (the counterpart of a layered window's colour key).
#include <cstdint>

#include "platform/CairoPtr.h"

namespace platform {

struct Rgb {
  std::uint8_t r, g, b;
};
inline constexpr Rgb kColorKeyGreen{0, 255, 0};

// Pixels (opaque, exactly the key colour) are left out; every other pixel is
// in. Null for a surface that is not an image surface.
CairoRegionPtr ColorKeyRegion(cairo_surface_t* image, Rgb key);

}  // namespace platform
