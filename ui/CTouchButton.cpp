#include "ui/CTouchButton.h"

#include "platform/WindowMessages.h"
#include "ui/CMyMemDC.h"
#include "ui/ColorMatrix.h"
#include "ui/Drawing.h"

namespace ui {

namespace {
constexpr unsigned kToolTipDelayMs = 2000;
}

CTouchButton::~CTouchButton() {
  // The tooltip refers to the widget; it goes first.
  toolTip_.reset();
}

bool CTouchButton::Create(platform::Window* parent, unsigned id, bool visible) {
  return CreateChild(parent, id, GetRect(), visible);
}

bool CTouchButton::SetImages(unsigned normalId, unsigned hoverId, unsigned pressedId) {
  normalImage_ = std::make_unique<CGdiPlusBitmapResource>();
  hoverImage_ = std::make_unique<CGdiPlusBitmapResource>();
  pressedImage_ = std::make_unique<CGdiPlusBitmapResource>();
  normalImage_->LoadPngResource(normalId);
  pressedImage_->LoadPngResource(pressedId);
  return hoverImage_->LoadPngResource(hoverId);
}

void CTouchButton::SetToolTipText(const std::string& text, bool activate) {
  if (text.empty()) return;
  if (!toolTip_) toolTip_ = std::make_unique<platform::ToolTip>();
  toolTip_->SetText(text);
  toolTip_->SetAutomaticDelay(kToolTipDelayMs);
  toolTip_->Activate(activate);
}

CTouchButton::Face CTouchButton::CurrentFace() const {
  if (!facesBuilt_) return Face::None;
  if (pushed_ && pointerInside_) return Face::Pressed;
  return hover_ ? Face::Hover : Face::Normal;
}

cairo_surface_t* CTouchButton::FaceSurface(Face face) const {
  switch (face) {
    case Face::Normal:
      return normalFace_.get();
    case Face::Pressed:
      return pressedFace_.get();
    case Face::Hover:
      return hoverFace_.get();
    case Face::None:
      break;
  }
  return nullptr;
}

void CTouchButton::Paint(cairo_t* cr) {
  if (!facesBuilt_) BuildFaces(cr);
  cairo_surface_t* face = FaceSurface(CurrentFace());
  if (!face) return;
  // One copy of a prepared face; the background is part of it.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, face, 0, 0);
  cairo_rectangle(cr, 0, 0, GetRect().Width(), GetRect().Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void CTouchButton::BuildFaces(cairo_t* target) {
  if (facesBuilt_ || !normalImage_ || !hoverImage_ || !pressedImage_) return;
  const platform::Rect& r = GetRect();
  if (r.IsEmpty()) return;
  if (!background_) {
    // What the parent paints behind the button, in the parent's coordinates,
    // at the screen's pixel density.
    background_ = CreateBufferFor(target, r.Width(), r.Height());
    platform::CairoPtr cr(cairo_create(background_.get()));
    cairo_translate(cr.get(), -r.left, -r.top);
    if (GetParent()) GetParent()->PaintClient(cr.get());
  }
  normalFace_ = ComposeFace(target, *normalImage_, false);
  pressedFace_ = ComposeFace(target, *pressedImage_, false);
  hoverFace_ = ComposeFace(target, *hoverImage_, true);
  facesBuilt_ = true;
}

platform::CairoSurfacePtr CTouchButton::ComposeFace(cairo_t* target, const CGdiPlusBitmapResource& image,
                                                    bool hover) const {
  const platform::Rect& r = GetRect();
  platform::CairoSurfacePtr face = CreateBufferFor(target, r.Width(), r.Height());
  platform::CairoPtr cr(cairo_create(face.get()));
  cairo_set_source_surface(cr.get(), background_.get(), 0, 0);
  cairo_paint(cr.get());
  if (image.IsEmpty()) return face;  // only the background shows
  if (!hover) {
    DrawSurface(cr.get(), image.GetBitmap(), 0, 0);
    return face;
  }
  // The transform works on a copy of the image, once, never per paint.
  platform::CairoSurfacePtr bright(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.GetWidth(), image.GetHeight()));
  {
    platform::CairoPtr copy(cairo_create(bright.get()));
    cairo_set_source_surface(copy.get(), image.GetBitmap(), 0, 0);
    cairo_paint(copy.get());
  }
  ApplyHoverMatrix(bright.get());
  DrawSurface(cr.get(), bright.get(), 0, 0);
  return face;
}

bool CTouchButton::PointInside(int x, int y) const {
  return x >= 0 && y >= 0 && x < GetRect().Width() && y < GetRect().Height();
}

void CTouchButton::OnPointerEnter() {
  hover_ = true;
  pointerInside_ = true;
  Invalidate();
  if (toolTip_) toolTip_->OnPointerEnter();
}

void CTouchButton::OnPointerLeave() {
  hover_ = false;
  pointerInside_ = false;
  Invalidate();
  if (toolTip_) toolTip_->OnPointerLeave();
}

void CTouchButton::OnPointerMove(int x, int y) {
  // While held, the grab keeps sending motion from outside the button: the
  // face follows whether the pointer is on it, as a pushed system button does.
  const bool inside = PointInside(x, y);
  if (inside != pointerInside_) {
    pointerInside_ = inside;
    hover_ = inside;
    Invalidate();
  }
}

void CTouchButton::OnLButtonDown(int x, int y) {
  pushed_ = true;
  pointerInside_ = PointInside(x, y);
  Invalidate();
  if (toolTip_) toolTip_->OnButtonPress();
}

void CTouchButton::OnLButtonUp(int x, int y) {
  const bool click = pushed_ && PointInside(x, y);
  pushed_ = false;
  Invalidate();
  // Last: the parent's handler may end the dialog that owns this button.
  if (click && GetParent())
    GetParent()->SendMessage(platform::WM_COMMAND, platform::MakeWParam(GetDlgCtrlID(), platform::BN_CLICKED),
                             0);
}

}  // namespace ui
