#pragma once
// Loading images compiled into the executable (platform/Resources.h).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <span>

#include "core/GLibPtr.h"
#include "ui/Image.h"

namespace ui {

// The PNG resource `id` ("/res/png/<id>") as a new image; null when there is
// no such resource or it is empty. Data that does not decode still gives an
// image, which draws nothing.
std::unique_ptr<Image> LoadPngImage(unsigned id);

// A window background bitmap ("/res/bitmap/<id>"); null when missing or not
// decodable.
std::unique_ptr<Image> LoadBitmapImage(unsigned id);

// An icon resource ("/res/icon/<id>") scaled to `size` x `size` pixels for the
// tray or a window icon; null when missing.
platform::GObjectPtr<GdkPixbuf> LoadIconPixbuf(unsigned id, int size);

// Decodes PNG bytes into an image surface; null when they are not a PNG.
platform::CairoSurfacePtr DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace ui
