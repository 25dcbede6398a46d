#pragma once
// Double buffering for one paint: drawing goes to an off-screen image
// surface with the same coordinates as the target, and the destructor copies
// the rectangle to the target in one step (source copy). The buffer has the
// target's pixel density (two pixels a unit on a screen scaled by 2), so text
// drawn into it is as sharp as text drawn straight onto the window. On a printing target
// (a PDF, PostScript or SVG surface) nothing is buffered: drawing goes
// straight to the target and nothing is copied at the end.
#include "platform/CairoPtr.h"
#include "platform/Rect.h"

namespace ui {

class CMyMemDC {
 public:
  // An all-zero rectangle stands for the target's clip box.
  CMyMemDC(cairo_t* target, platform::Rect rect);
  ~CMyMemDC();
  CMyMemDC(const CMyMemDC&) = delete;
  CMyMemDC& operator=(const CMyMemDC&) = delete;

  cairo_t* get() const { return memDC_ ? memDC_.get() : target_; }
  operator cairo_t*() const { return get(); }
  bool IsMemDC() const { return memDC_ != nullptr; }
  const platform::Rect& GetRect() const { return rect_; }

 private:
  cairo_t* target_;
  platform::Rect rect_;
  platform::CairoSurfacePtr bitmap_;
  platform::CairoPtr memDC_;
};

bool IsPrintingTarget(cairo_t* cr);

// An image surface for `width` x `height` units of `target`, at its pixel
// density (its device scale).
platform::CairoSurfacePtr CreateBufferFor(cairo_t* target, int width, int height);

}  // namespace ui
