/*
 * Holds one cairo image surface through an owning pointer that derived classes fill. It stays
 * empty until then, and its width and height read 0 while empty. Copying is deleted.
 */
#pragma once
// An owned bitmap, empty until something loads it.
#include "platform/CairoPtr.h"

namespace ui {

class CGdiPlusBitmap {
 public:
  CGdiPlusBitmap() = default;
  virtual ~CGdiPlusBitmap() = default;
  CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
  CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

  cairo_surface_t* GetBitmap() const { return bitmap_.get(); }
  bool IsEmpty() const { return !bitmap_; }
  int GetWidth() const { return bitmap_ ? cairo_image_surface_get_width(bitmap_.get()) : 0; }
  int GetHeight() const { return bitmap_ ? cairo_image_surface_get_height(bitmap_.get()) : 0; }

 protected:
  platform::CairoSurfacePtr bitmap_;
};

}  // namespace ui
