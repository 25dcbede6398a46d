#pragma once
// The launcher's own message box: 256 x 110, borderless, a skinned background
// with a caption, a message and the buttons OK, Cancel and close. A message
// that needs more lines than fit makes the box taller (up to four lines'
// worth), so it never runs into the buttons. DoModal
// returns IDOK (OK button, Enter) or IDCANCEL (Cancel, close button, Escape,
// the window manager's close). It can be dragged by any point of its
// background.
//
//   ui::CCustomMessageBox box(ownerOrNull);
//   box.SetCaptionAndText("关闭提示", "是否退出…？");
//   if (box.DoModal() == platform::IDOK) ...
#include <memory>
#include <string>

#include "platform/Dialog.h"
#include "ui/CTouchButton.h"
#include "ui/Image.h"

namespace ui {

class CCustomMessageBox : public platform::Dialog {
 public:
  static constexpr unsigned kCloseButtonId = 1001;
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 110;  // for a message of up to two short lines
  // The message's place: below the caption, above the buttons.
  static constexpr int kTextLeft = 28, kTextTop = 35, kTextWidth = 200;
  static constexpr int kMinTextHeight = 30, kMaxTextHeight = 80;

  explicit CCustomMessageBox(platform::Window* owner = nullptr);

  void SetCaptionAndText(const std::string& caption, const std::string& text);
  const std::string& GetCaption() const { return caption_; }
  const std::string& GetText() const { return text_; }

  CTouchButton& OkButton() { return okButton_; }
  CTouchButton& CancelButton() { return cancelButton_; }
  CTouchButton& CloseButton() { return closeButton_; }
  // Whether the last paint had to cut the message with an ellipsis.
  bool TextWasTrimmed() const { return textTrimmed_; }
  // Where the message is drawn, in client coordinates.
  platform::Rect TextRect() const;
  int Height() const { return kHeight + textHeight_ - kMinTextHeight; }

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;
  int OnNcHitTest(int x, int y) override;

 private:
  // The message's height for the text, then the box's size and its buttons.
  void LayOut();

  CTouchButton okButton_;
  CTouchButton cancelButton_;
  CTouchButton closeButton_;
  std::unique_ptr<Image> background_;
  std::string caption_ = "温馨提示";
  std::string text_;
  bool textTrimmed_ = false;
  int textHeight_ = kMinTextHeight;
};

}  // namespace ui
