#include "ui/CCustomMessageBox.h"

#include <algorithm>

#include "ui/CMyMemDC.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

namespace ui {

namespace {
constexpr unsigned kBackgroundPng = 306;
// A taller box repeats this row of the background (plain, below the
// caption's line) to make room for the message.
constexpr int kStretchRow = 36;
const FontChoice kTextFont{"arial", 11, false};
}  // namespace

CCustomMessageBox::CCustomMessageBox(platform::Window* owner) : Dialog(owner) {
  Template().width = kWidth;
  Template().height = kHeight;
  // A box without an owner is a window of its own and shows in the taskbar.
  Template().skipTaskbar = owner != nullptr;
  Messages().OnCommand(kCloseButtonId, [this] { OnCancel(); });
}

void CCustomMessageBox::SetCaptionAndText(const std::string& caption, const std::string& text) {
  caption_ = caption;
  text_ = text;
  LayOut();
}

platform::Rect CCustomMessageBox::TextRect() const {
  return platform::Rect::FromSize(kTextLeft, kTextTop, kTextWidth, textHeight_);
}

void CCustomMessageBox::LayOut() {
  // A pixel or two to spare: the window's font options may hint a little
  // differently from the measuring surface's.
  const int needed = MeasureStringHeight(text_, kTextFont, kTextWidth) + 2;
  textHeight_ = std::clamp(needed, kMinTextHeight, kMaxTextHeight);
  Template().height = Height();
  if (!HasWindow()) return;
  SetWindowSize(kWidth, Height());
  okButton_.SetWindowPos(36, Height() - 44, 82, 34);
  cancelButton_.SetWindowPos(138, Height() - 44, 82, 34);
  Invalidate();
}

bool CCustomMessageBox::OnInitDialog() {
  SetWindowSize(kWidth, Height());
  gtk_window_set_resizable(GetGtkWindow(), FALSE);
  SetWindowText(caption_);
  const platform::Rect client{0, 0, kWidth, Height()};
  // Each button: command id, place, images (normal, hover, pressed).
  closeButton_.Create(this, kCloseButtonId);
  closeButton_.SetWindowPos(client.Width() - 19, 10, 9, 9);
  closeButton_.SetImages(318, 318, 318);
  okButton_.Create(this, platform::IDOK);
  okButton_.SetWindowPos(36, client.Height() - 44, 82, 34);
  okButton_.SetImages(316, 315, 315);
  cancelButton_.Create(this, platform::IDCANCEL);
  cancelButton_.SetWindowPos(138, client.Height() - 44, 82, 34);
  cancelButton_.SetImages(314, 313, 313);
  background_ = LoadPngImage(kBackgroundPng);
  return true;
}

void CCustomMessageBox::OnPaint(cairo_t* cr) {
  CMyMemDC dc(cr, platform::Rect{0, 0, kWidth, Height()});
  const int extra = Height() - kHeight;
  if (extra == 0 || !background_ || !background_->IsOk()) {
    DrawImage(dc, background_.get(), 0, 0);
  } else {
    // The top down to the stretch row, that row repeated, then the rest.
    auto band = [&](int top, int height, int imageY) {
      cairo_save(dc);
      cairo_rectangle(dc, 0, top, kWidth, height);
      cairo_clip(dc);
      DrawImage(dc, background_.get(), 0, imageY);
      cairo_restore(dc);
    };
    band(0, kStretchRow, 0);
    for (int y = kStretchRow; y < kStretchRow + extra; ++y) band(y, 1, y - kStretchRow);
    band(kStretchRow + extra, kHeight - kStretchRow, extra);
  }
  const TextFormat centred{TextAlign::Center, false, false, true};
  DrawString(dc, caption_, FontChoice{"arial", 13, true}, RectF{78, 8, 100, 25}, centred,
             Argb{255, 255, 255, 255});
  const platform::Rect text = TextRect();
  textTrimmed_ =
      DrawString(dc, text_, kTextFont,
                 RectF{double(text.left), double(text.top), double(text.Width()), double(text.Height())},
                 centred, Argb{255, 255, 236, 247});
}

int CCustomMessageBox::OnNcHitTest(int, int) {
  // The buttons take their own presses; everything else drags the box.
  return platform::HTCAPTION;
}

}  // namespace ui
