// The main window's screenshot hotkey: a PNG of the visible game page in the
// player's pictures folder, and a short notice in the title strip (in full
// screen, where the game covers the strip, in a bar over the top edge).
#include <ctime>

#include "core/FileOps.h"
#include "gamewnd/CRidiziDlg.h"
#include "gamewnd/ScreenshotFile.h"
#include "platform/Screen.h"

namespace gamewnd {

namespace {

constexpr unsigned kStripNoticeMs = 2000;

}  // namespace

void CRidiziDlg::TakeScreenshot() {
  // Only what the player sees: nothing while the boss key hides the window or
  // it is minimized.
  if (!IsWindowVisible() || IsIconic()) return;
  const std::time_t when = std::time(nullptr);
  gameView_.SnapshotPng([window = Ref(), when](std::string png) {
    const std::string saved = SaveScreenshot(ScreenshotFolder(), when, png);
    if (auto* self = static_cast<CRidiziDlg*>(window.Get()))
      self->ShowStripNotice(saved.empty() ? "截图保存失败" : "截图已保存：" + platform::FileNameOf(saved));
  });
}

void CRidiziDlg::ShowStripNotice(const std::string& text) {
  stripNotice_ = text;
  SetTimer(kTimerStripNotice, kStripNoticeMs);  // a newer notice starts the time again
  InvalidateRect(platform::Rect{0, 0, GetClientRect().Width(), kTitleHeight});
  UpdateNoticeBar();
}

void CRidiziDlg::ClearStripNotice() {
  KillTimer(kTimerStripNotice);
  stripNotice_.clear();
  InvalidateRect(platform::Rect{0, 0, GetClientRect().Width(), kTitleHeight});
  UpdateNoticeBar();
}

void CRidiziDlg::UpdateNoticeBar() {
  if (fullScreen_ && !stripNotice_.empty()) {
    if (!noticeBar_) noticeBar_ = std::make_unique<ui::CNoticeBar>(this);
    noticeBar_->ShowNotice(stripNotice_, platform::GetScreenRect());  // full screen covers it all
  } else if (noticeBar_ && noticeBar_->HasWindow()) {
    noticeBar_->ShowWindow(false);
  }
}

}  // namespace gamewnd
