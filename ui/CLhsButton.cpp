/*
 * Draws a child button from three images (normal, hover, pressed), or as a red fill when any image
 * is missing, with an optional centred label and tooltip. Pointer handlers track hover_ and
 * pressed_ and repaint on each change. A release that follows a press, with no leave in between,
 * sends WM_LHS_BUTTON_CLICKED to the parent. Painting first draws the parent's client area,
 * shifted by the button's position, underneath.
 */
#include "ui/CLhsButton.h"

#include "core/LauncherProtocol.h"
#include "ui/CMyMemDC.h"
#include "ui/Drawing.h"

namespace ui {

namespace {
constexpr unsigned kToolTipDelayMs = 500;
constexpr Argb kLabelColour{255, 255, 245, 190};
}  // namespace

CLhsButton::~CLhsButton() {
  toolTip_.reset();
}

bool CLhsButton::Create(platform::Window* parent, const platform::Rect& rect, unsigned id) {
  return CreateChild(parent, id, rect, true);
}

void CLhsButton::SetText(const std::string& text) {
  text_ = text;
  Invalidate();
}

// Only stores the images without invalidating, so they show from the next paint on.
void CLhsButton::SetImages(std::unique_ptr<Image> normal, std::unique_ptr<Image> hover,
                           std::unique_ptr<Image> pressed) {
  normalImage_ = std::move(normal);
  hoverImage_ = std::move(hover);
  pressedImage_ = std::move(pressed);
}

void CLhsButton::SetTextOffsets(int left, int rightInset) {
  textLeftOffset_ = left;
  textRightInset_ = rightInset;
}

// The tooltip is made on the first call; later calls reuse it and set its text, delay and
// activation again.
void CLhsButton::SetToolTipText(const std::string& text, bool activate) {
  if (!toolTip_) toolTip_ = std::make_unique<platform::ToolTip>();
  toolTip_->SetText(text);
  toolTip_->SetAutomaticDelay(kToolTipDelayMs);
  toolTip_->Activate(activate);
}

// A missing image among the three means nothing is drawn from images. Pressed, or highlight_ equal
// to 1, outranks hover.
const Image* CLhsButton::ImageToDraw() const {
  if (!normalImage_ || !hoverImage_ || !pressedImage_) return nullptr;
  if (pressed_ || highlight_ == 1) return pressedImage_.get();
  return hover_ ? hoverImage_.get() : normalImage_.get();
}

void CLhsButton::Paint(cairo_t* target) {
  const platform::Rect client{0, 0, GetRect().Width(), GetRect().Height()};
  CMyMemDC dc(target, client);
  // What the parent paints behind the button comes first, so the image's
  // see-through corners show the title strip, not an empty buffer.
  if (GetParent()) {
    cairo_save(dc);
    cairo_translate(dc, -GetRect().left, -GetRect().top);
    GetParent()->PaintClient(dc);
    cairo_restore(dc);
  }
  if (const Image* image = ImageToDraw()) {
    DrawImage(dc, image, 0, 0);
  } else {
    // Red is 100 whenever the pointer is not over the button, even while pressed_ is set. It is
    // 180 when hovered and 250 when hovered and pressed.
    const std::uint8_t red = !hover_ ? 100 : (pressed_ ? 250 : 180);
    FillSolid(dc, client, red, 0, 0);
  }
  if (!text_.empty()) {
    // The label's band is the client width less both insets. For example, width 100 with offsets
    // 10 and 20 gives a band from x 10 that is 70 wide.
    const double left = client.left + textLeftOffset_;
    const double right = client.right - textRightInset_;
    DrawString(dc, text_, SongTi9(), RectF{left, 0.0, right - left, static_cast<double>(client.Height())},
               TextFormat{TextAlign::Center, true, true, false}, kLabelColour);
  }
}

void CLhsButton::OnPointerMove(int x, int y) {
  // Half-open test in client coordinates: x equal to the width is already outside.
  const bool inside = x >= 0 && y >= 0 && x < GetRect().Width() && y < GetRect().Height();
  if (!inside) {
    // Held buttons keep receiving motion from outside: that is leaving.
    if (hover_ || pressed_) OnPointerLeave();
    return;
  }
  // Only the first motion inside changes state, so further motion causes no repaint.
  if (!hover_) {
    hover_ = true;
    if (toolTip_) toolTip_->OnPointerEnter();
    Invalidate();
  }
}

void CLhsButton::OnPointerLeave() {
  hover_ = false;
  pressed_ = false;
  if (toolTip_) toolTip_->OnPointerLeave();
  Invalidate();
}

void CLhsButton::OnLButtonDown(int, int) {
  pressed_ = true;
  if (toolTip_) toolTip_->OnButtonPress();
  Invalidate();
}

void CLhsButton::OnLButtonUp(int, int) {
  // A release after a leave has cleared pressed_, or one with no press before it, sends no click.
  if (!pressed_) return;
  pressed_ = false;
  Invalidate();
  if (GetParent()) GetParent()->SendMessage(protocol::WM_LHS_BUTTON_CLICKED, 0, 0);
}

}  // namespace ui
