#pragma once
// The mask the main window lays over itself while the cache is cleaned: a
// dark veil at 229/255 opacity with a four-frame spinner and the text of
// string 111. Timer 5000 (set by the owner) advances the spinner; the frame
// counter carries on across showings.
#include <array>
#include <memory>

#include "platform/Dialog.h"
#include "ui/Image.h"

namespace ui {

class CMenbanDlg : public platform::Dialog {
 public:
  static constexpr unsigned kAnimationTimer = 5000;

  explicit CMenbanDlg(platform::Window* owner);

  // 1 to 4: which frame image is current.
  int GetCurrentFrame() const { return currentFrame_; }
  int GetFrameCounter() const { return frameCounter_; }
  // Where the current frame is drawn, in client coordinates.
  platform::Rect FrameRect() const;

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;

 private:
  void OnTimer(unsigned id);

  std::unique_ptr<Image> tile_;
  std::array<std::unique_ptr<Image>, 4> frames_;
  int currentFrame_ = 1;
  int frameCounter_ = 1;
};

}  // namespace ui
