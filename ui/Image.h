#pragma once
// A decoded image (the counterpart of a GDI+ Image): a cairo image surface
// drawn at its own pixel size. An image whose data could not be decoded is
// still an object, with no surface; it draws nothing and has size 0 x 0.
#include "platform/CairoPtr.h"

namespace ui {

class Image {
 public:
  Image() = default;
  explicit Image(platform::CairoSurfacePtr surface) : surface_(std::move(surface)) {}

  bool IsOk() const { return surface_ != nullptr; }
  cairo_surface_t* Surface() const { return surface_.get(); }
  int GetWidth() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }
  int GetHeight() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

 private:
  platform::CairoSurfacePtr surface_;
};

}  // namespace ui
