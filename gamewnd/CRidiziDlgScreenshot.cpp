// The main window's screenshot hotkey: a PNG of the visible game page in the
// player's pictures folder, and a short notice in the title strip.
#include <ctime>

#include "core/FileOps.h"
#include "gamewnd/CRidiziDlg.h"
#include "gamewnd/ScreenshotFile.h"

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
}

void CRidiziDlg::ClearStripNotice() {
  KillTimer(kTimerStripNotice);
  stripNotice_.clear();
  InvalidateRect(platform::Rect{0, 0, GetClientRect().Width(), kTitleHeight});
}

}  // namespace gamewnd
