/*
 * Holds the notice text, draws it into the title strip, and clears it when kTimerStripNotice
 * fires. Show and Clear both repaint the strip and then let UpdateBar decide on the full-screen
 * bar. The bar is created on first full-screen use and only hidden afterwards. The destructor
 * destroys it.
 */
#include "gamewnd/StripNotice.h"

#include <algorithm>

#include "gamewnd/MainWindowIds.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "ui/Drawing.h"

namespace gamewnd {
namespace {

constexpr unsigned kStripNoticeMs = 2000;
constexpr int kTextLeft = 200;
constexpr ui::Argb kTextColour{255, 255, 245, 190};

}  // namespace

StripNotice::~StripNotice() {
  if (bar_) bar_->DestroyWindow();
}

void StripNotice::Show(const std::string& text, bool fullScreen) {
  text_ = text;
  // Setting the same timer id again restarts the two seconds for a newer notice.
  window_.SetTimer(kTimerStripNotice, kStripNoticeMs);
  InvalidateStrip();
  UpdateBar(fullScreen);
}

void StripNotice::Clear(bool fullScreen) {
  window_.KillTimer(kTimerStripNotice);
  text_.clear();
  InvalidateStrip();
  UpdateBar(fullScreen);
}

void StripNotice::UpdateBar(bool fullScreen) {
  if (fullScreen && !text_.empty()) {
    // Created lazily with the main window as its owner.
    if (!bar_) bar_ = std::make_unique<ui::CNoticeBar>(&window_);
    bar_->ShowNotice(text_, platform::GetScreenRect());  // full screen covers it all
  } else if (bar_ && bar_->HasWindow()) {
    bar_->ShowWindow(false);
  }
}

void StripNotice::Paint(cairo_t* cr, int clientWidth) const {
  if (text_.empty()) return;
  // Right of the product name, left of where the notice button goes.
  const double left = kTextLeft;
  ui::DrawString(cr, text_, ui::SongTi9(),
                 ui::RectF{left, 0, std::max(0.0, clientWidth - kNoticeFromRight - 8 - left), kTitleHeight},
                 ui::TextFormat{ui::TextAlign::Near, true, true, true}, kTextColour);
}

void StripNotice::InvalidateStrip() {
  // Only the top kTitleHeight rows are invalidated, so the game page below is not repainted.
  window_.InvalidateRect(platform::Rect{0, 0, window_.GetClientRect().Width(), kTitleHeight});
}

}  // namespace gamewnd
