#pragma once
// The skinned push button of every dialog. It draws one of three faces, each
// built once at the first paint from a snapshot of the parent's background
// with the state's image over it: normal, pressed (while held down with the
// pointer on it) and hover (the hover image brightened by the hover colour
// transform). A click sends WM_COMMAND (id, BN_CLICKED) to the parent. A
// button without images draws nothing, so the parent shows through.
#include <memory>
#include <string>

#include "platform/CairoPtr.h"
#include "platform/ChildWindow.h"
#include "platform/ToolTip.h"
#include "ui/CGdiPlusBitmapResource.h"

namespace ui {

class CTouchButton : public platform::ChildWindow {
 public:
  enum class Face { None, Normal, Pressed, Hover };

  CTouchButton() = default;
  ~CTouchButton() override;

  // Binds the button to command `id` in `parent`'s client area.
  bool Create(platform::Window* parent, unsigned id, bool visible = true);

  // Loads the three PNG resources; call before the first paint. Returns the
  // hover image's result. Faces are built once and not rebuilt later.
  bool SetImages(unsigned normalId, unsigned hoverId, unsigned pressedId);
  // An empty text does nothing. Tooltips appear after 2 s.
  void SetToolTipText(const std::string& text, bool activate);
  const platform::ToolTip* GetToolTip() const { return toolTip_.get(); }

  bool FacesBuilt() const { return facesBuilt_; }
  bool IsHover() const { return hover_; }
  // The face the next paint shows (None before the faces exist).
  Face CurrentFace() const;
  cairo_surface_t* FaceSurface(Face face) const;
  // Paints the button as it shows now (builds the faces on first use).
  void Paint(cairo_t* cr);

  // Pointer input, as the widget's events deliver it (public for tests).
  void OnPointerEnter() override;
  void OnPointerLeave() override;
  void OnPointerMove(int x, int y) override;
  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;

 protected:
  void OnDraw(cairo_t* cr) override { Paint(cr); }

 private:
  // Builds the faces at the pixel density of `target`.
  void BuildFaces(cairo_t* target);
  platform::CairoSurfacePtr ComposeFace(cairo_t* target, const CGdiPlusBitmapResource& image,
                                        bool hover) const;
  bool PointInside(int x, int y) const;

  bool facesBuilt_ = false;
  bool hover_ = false;
  bool pushed_ = false;         // left button went down on the button
  bool pointerInside_ = false;  // ... and the pointer is still on it
  std::unique_ptr<CGdiPlusBitmapResource> hoverImage_, normalImage_, pressedImage_;
  std::unique_ptr<platform::ToolTip> toolTip_;
  platform::CairoSurfacePtr background_;
  platform::CairoSurfacePtr normalFace_, pressedFace_, hoverFace_;
};

}  // namespace ui
