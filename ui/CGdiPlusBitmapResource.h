#pragma once
// A bitmap loaded from a PNG resource. It keeps the resource's bytes as long
// as the bitmap exists, like the image decoder's stream over its memory block.
#include "core/Resources.h"
#include "ui/CGdiPlusBitmap.h"

namespace ui {

class CGdiPlusBitmapResource : public CGdiPlusBitmap {
 public:
  CGdiPlusBitmapResource() = default;
  ~CGdiPlusBitmapResource() override { FreeImage(); }

  // Frees what the object held, then loads PNG resource `id`. True when the
  // bitmap is ready; false (and empty) when the resource is missing, empty or
  // does not decode.
  bool LoadPngResource(unsigned id);
  // Drops the bitmap and the bytes; safe on an empty object.
  void FreeImage();
  // Bytes of the resource held while the bitmap lives (0 when empty).
  std::size_t HeldBytes() const { return block_.size(); }

 private:
  platform::ResourceBytes block_;
};

}  // namespace ui
