#pragma once
// A one-line notice over the top edge of the owner, for the times the owner
// cannot show it in its own title strip (in full screen the game covers the
// strip). It takes no focus and no input; the owner shows and hides it.
#include <memory>
#include <string>

#include "platform/Dialog.h"
#include "ui/Image.h"

namespace ui {

class CNoticeBar : public platform::Dialog {
 public:
  static constexpr int kHeight = 30;

  explicit CNoticeBar(platform::Window* owner);

  // Shows `text` centred over the top of `area` (root pixels), above the
  // owner; the window is named after the text.
  void ShowNotice(const std::string& text, const platform::Rect& area);
  const std::string& Text() const { return text_; }

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;

 private:
  std::unique_ptr<Image> background_;
  std::string text_;
};

}  // namespace ui
