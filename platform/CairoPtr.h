#pragma once
// Owning pointers for cairo and Pango values.
#include <cairo.h>

#include <memory>

namespace platform {

struct CairoSurfaceDestroy {
  void operator()(cairo_surface_t* s) const {
    if (s) cairo_surface_destroy(s);
  }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;

struct CairoDestroy {
  void operator()(cairo_t* c) const {
    if (c) cairo_destroy(c);
  }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

struct CairoPatternDestroy {
  void operator()(cairo_pattern_t* p) const {
    if (p) cairo_pattern_destroy(p);
  }
};
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDestroy>;

struct CairoRegionDestroy {
  void operator()(cairo_region_t* r) const {
    if (r) cairo_region_destroy(r);
  }
};
using CairoRegionPtr = std::unique_ptr<cairo_region_t, CairoRegionDestroy>;

// A new reference to a surface the caller does not own.
inline CairoSurfacePtr RefSurface(cairo_surface_t* s) {
  return CairoSurfacePtr(s ? cairo_surface_reference(s) : nullptr);
}

}  // namespace platform
