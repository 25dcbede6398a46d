/*
 * Loads a PNG resource and keeps its bytes beside the decoded bitmap. FreeImage runs first, so a
 * failed load leaves the object empty instead of holding the previous image.
 */
#include "ui/CGdiPlusBitmapResource.h"

#include "ui/LoadPngImage.h"

namespace ui {

bool CGdiPlusBitmapResource::LoadPngResource(unsigned id) {
  FreeImage();
  platform::ResourceBytes bytes = platform::LoadResource("png", id);
  if (bytes.empty()) return false;
  platform::CairoSurfacePtr bitmap = DecodePng(bytes.span());
  if (!bitmap) return false;
  bitmap_ = std::move(bitmap);
  block_ = std::move(bytes);
  return true;
}

void CGdiPlusBitmapResource::FreeImage() {
  bitmap_.reset();
  block_ = platform::ResourceBytes();
}

}  // namespace ui
