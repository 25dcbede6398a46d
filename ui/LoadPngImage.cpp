/*
 * Turns resource bytes into images. PNG data goes through cairo's stream decoder via ReadPng, and
 * icons go through a GdkPixbuf loader at a requested size. LoadPngImage returns null only for a
 * missing resource; undecodable bytes give it an Image with no surface. LoadBitmapImage returns
 * null on any failure.
 */
#include "ui/LoadPngImage.h"

#include <cstring>

#include "core/Resources.h"

namespace ui {
namespace {

// Read position within the resource bytes, handed to cairo as the read closure.
struct PngReader {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // A read asking for more than remains fails; position never exceeds size, so the subtraction
  // cannot wrap.
  if (reader->bytes.size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

platform::CairoSurfacePtr DecodePng(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  PngReader reader{bytes};
  platform::CairoSurfacePtr surface(cairo_image_surface_create_from_png_stream(&ReadPng, &reader));
  // Cairo reports a decode failure through the surface's status rather than a null pointer, so
  // both are checked.
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

std::unique_ptr<Image> LoadPngImage(unsigned id) {
  platform::ResourceBytes bytes = platform::LoadResource("png", id);
  if (bytes.empty()) return nullptr;
  return std::make_unique<Image>(DecodePng(bytes.span()));
}

std::unique_ptr<Image> LoadBitmapImage(unsigned id) {
  platform::ResourceBytes bytes = platform::LoadResource("bitmap", id);
  platform::CairoSurfacePtr surface = DecodePng(bytes.span());
  if (!surface) return nullptr;
  return std::make_unique<Image>(std::move(surface));
}

platform::GObjectPtr<GdkPixbuf> LoadIconPixbuf(unsigned id, int size) {
  platform::ResourceBytes bytes = platform::LoadResource("icon", id);
  if (bytes.empty()) return nullptr;
  platform::GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  // The loader scales the icon to size x size while decoding.
  gdk_pixbuf_loader_set_size(loader.get(), size, size);
  const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), nullptr);
  // Close is called even after a failed write, and both must succeed.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed) return nullptr;
  // The pixbuf belongs to the loader, which is released when this function returns.
  return platform::Ref(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace ui
