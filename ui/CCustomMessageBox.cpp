#include "ui/CCustomMessageBox.h"

#include "ui/CMyMemDC.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

namespace ui {

namespace {
constexpr unsigned kBackgroundPng = 306;
}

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
}

bool CCustomMessageBox::OnInitDialog() {
  SetWindowSize(kWidth, kHeight);
  gtk_window_set_resizable(GetGtkWindow(), FALSE);
  SetWindowText(caption_);
  const platform::Rect client{0, 0, kWidth, kHeight};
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
  CMyMemDC dc(cr, platform::Rect{0, 0, kWidth, kHeight});
  DrawImage(dc, background_.get(), 0, 0);
  const TextFormat centred{TextAlign::Center, false, false, true};
  DrawString(dc, caption_, FontChoice{"arial", 13, true}, RectF{78, 8, 100, 25}, centred,
             Argb{255, 255, 255, 255});
  textTrimmed_ = DrawString(dc, text_, FontChoice{"arial", 11, false}, RectF{28, 35, 200, 30}, centred,
                            Argb{255, 255, 236, 247});
}

int CCustomMessageBox::OnNcHitTest(int, int) {
  // The buttons take their own presses; everything else drags the box.
  return platform::HTCAPTION;
}

}  // namespace ui
