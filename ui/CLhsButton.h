#pragma once
// The VIP notice button of the main window's title strip: an image with a
// label drawn over it, a highlight its owner uses to flash it, and a click
// reported to the parent as protocol::WM_LHS_BUTTON_CLICKED (wParam 0, lParam 0).
#include <memory>
#include <string>

#include "platform/ChildWindow.h"
#include "platform/ToolTip.h"
#include "ui/Image.h"

namespace ui {

class CLhsButton : public platform::ChildWindow {
 public:
  CLhsButton() = default;
  ~CLhsButton() override;

  // Creates the button visible in `parent` at `rect` (it may be empty and
  // placed later with SetWindowPos).
  bool Create(platform::Window* parent, const platform::Rect& rect, unsigned id = 0);

  void SetText(const std::string& text);
  const std::string& GetText() const { return text_; }
  // Takes ownership; the button frees them when it is destroyed.
  void SetImages(std::unique_ptr<Image> normal, std::unique_ptr<Image> hover, std::unique_ptr<Image> pressed);
  // Added to the text rectangle's left edge / taken from its right edge.
  void SetTextOffsets(int left, int rightInset);
  // 1 shows the pressed image whatever the mouse does; any other value has no
  // effect. The owner repaints after changing it.
  void SetHighlight(int highlight) { highlight_ = highlight; }
  int GetHighlight() const { return highlight_; }
  // An empty text is stored too. Tooltips appear after 0.5 s.
  void SetToolTipText(const std::string& text, bool activate);
  const platform::ToolTip* GetToolTip() const { return toolTip_.get(); }

  bool IsHover() const { return hover_; }
  bool IsPressed() const { return pressed_; }
  // The image the next paint draws; null when the red fill is drawn instead.
  const Image* ImageToDraw() const;
  // Paints the whole button (double-buffered) onto `cr`: the parent's
  // painting behind it, then the image and the label over that.
  void Paint(cairo_t* cr);

  // Pointer input, as the widget's events deliver it (public for tests).
  void OnPointerMove(int x, int y) override;
  void OnPointerLeave() override;
  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;

 protected:
  void OnDraw(cairo_t* cr) override { Paint(cr); }
  void OnPointerEnter() override {}

 private:
  bool hover_ = false;
  bool pressed_ = false;
  std::string text_;
  std::unique_ptr<Image> normalImage_, hoverImage_, pressedImage_;
  int highlight_ = 0;
  std::unique_ptr<platform::ToolTip> toolTip_;
  int textLeftOffset_ = 0;
  int textRightInset_ = 0;
};

}  // namespace ui
