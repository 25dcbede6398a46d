#pragma once
// The short notice in the main window's title strip (a saved screenshot),
// gone after two seconds. In full screen, where the game covers the strip,
// it shows in a bar over the top edge of the screen instead.
#include <cairo.h>

#include <memory>
#include <string>

#include "ui/CNoticeBar.h"

namespace platform {
class Window;
}

namespace gamewnd {

class StripNotice {
 public:
  explicit StripNotice(platform::Window& window) : window_(window) {}
  ~StripNotice();
  StripNotice(const StripNotice&) = delete;
  StripNotice& operator=(const StripNotice&) = delete;

  // Shows `text` (a newer notice starts the time again).
  void Show(const std::string& text, bool fullScreen);
  // The time is up (kTimerStripNotice).
  void Clear(bool fullScreen);
  // Full screen came or went: the bar shows or hides with it.
  void UpdateBar(bool fullScreen);
  // Draws the text into the strip, between the product name and the notice
  // button's place; `cr` is clipped to the strip.
  void Paint(cairo_t* cr, int clientWidth) const;

  // Empty when none shows.
  const std::string& Text() const { return text_; }
  // The full-screen bar; null until the first notice in full screen.
  const ui::CNoticeBar* Bar() const { return bar_.get(); }

 private:
  void InvalidateStrip();

  platform::Window& window_;
  std::string text_;
  std::unique_ptr<ui::CNoticeBar> bar_;
};

}  // namespace gamewnd
