#pragma once
// The brightening colour transform of hover faces, applied once per pixel:
// every colour channel v (0..1) becomes min(1, 1.05 v + 0.05); alpha stays.
#include <cairo.h>

#include <cstdint>

namespace ui {

// One channel through the transform, on 0..255 values.
std::uint8_t HoverChannel(std::uint8_t v);

// Applies the transform in place to an ARGB32 image surface (un-premultiplied
// for the arithmetic, premultiplied again afterwards).
void ApplyHoverMatrix(cairo_surface_t* image);

}  // namespace ui
