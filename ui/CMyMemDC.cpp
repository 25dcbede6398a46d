/*
 * Allocates the off-screen buffer for a paint and copies it back when the object goes out of
 * scope. A printing target skips both steps, so memDC_ stays null and get() returns the target
 * itself.
 */
#include "ui/CMyMemDC.h"

#include <algorithm>
#include <cmath>

namespace ui {

bool IsPrintingTarget(cairo_t* cr) {
  switch (cairo_surface_get_type(cairo_get_target(cr))) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
      return true;
    default:
      return false;
  }
}

platform::CairoSurfacePtr CreateBufferFor(cairo_t* target, int width, int height) {
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(cairo_get_target(target), &scaleX, &scaleY);
  // Each side is rounded up and kept at least 1 pixel: 101 units at scale 1.5 give 152 pixels.
  platform::CairoSurfacePtr buffer(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(std::ceil(width * scaleX))),
      std::max(1, static_cast<int>(std::ceil(height * scaleY)))));
  cairo_surface_set_device_scale(buffer.get(), scaleX, scaleY);
  return buffer;
}

CMyMemDC::CMyMemDC(cairo_t* target, platform::Rect rect) : target_(target), rect_(rect) {
  if (IsPrintingTarget(target)) return;
  if (rect_.IsNull()) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Extents of 10.5..20.2 become 10..21, so every partly clipped pixel is covered.
    cairo_clip_extents(target, &x1, &y1, &x2, &y2);
    rect_ = {static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
             static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2))};
  }
  bitmap_ = CreateBufferFor(target, rect_.Width(), rect_.Height());
  memDC_.reset(cairo_create(bitmap_.get()));
  // Same coordinates as on the target.
  cairo_translate(memDC_.get(), -rect_.left, -rect_.top);
}

CMyMemDC::~CMyMemDC() {
  if (!memDC_) return;
  // Releasing the context first finishes its drawing before the surface is flushed and copied.
  memDC_.reset();
  cairo_surface_flush(bitmap_.get());
  cairo_save(target_);
  cairo_rectangle(target_, rect_.left, rect_.top, rect_.Width(), rect_.Height());
  cairo_clip(target_);
  // SOURCE replaces the target's pixels, transparency included, instead of blending over them; the
  // clip keeps this to the rectangle.
  cairo_set_operator(target_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(target_, bitmap_.get(), rect_.left, rect_.top);
  cairo_paint(target_);
  cairo_restore(target_);
}

}  // namespace ui
