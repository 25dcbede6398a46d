/*
 * Loads the mask's tile and four spinner frames when the dialog initialises, then paints them
 * under the cleaning text through an off-screen buffer. The owner's timer reaches OnTimer through
 * the WM_TIMER handler registered in the constructor. Each tick selects the next frame and
 * repaints only the rectangle FrameRect gives, the same rectangle OnPaint draws the frame into.
 */
#include "ui/CMenbanDlg.h"

#include "core/StringTable.h"
#include "ui/CMyMemDC.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

namespace ui {

namespace {
constexpr unsigned kTilePng = 275;
constexpr unsigned kFramePngs[4] = {276, 277, 278, 279};
constexpr double kOpacity = 229.0 / 255.0;
}  // namespace

CMenbanDlg::CMenbanDlg(platform::Window* owner) : Dialog(owner) {
  Template().skipTaskbar = true;
  Template().acceptFocus = false;
  Messages().On(platform::WM_TIMER, [this](platform::WPARAM id, platform::LPARAM) {
    OnTimer(static_cast<unsigned>(id));
    return 0;
  });
}

bool CMenbanDlg::OnInitDialog() {
  tile_ = LoadPngImage(kTilePng);
  for (int i = 0; i < 4; ++i) frames_[i] = LoadPngImage(kFramePngs[i]);
  // Both start at 1, so the first tick shows frame 1 again and frame 2 arrives with the second
  // tick.
  currentFrame_ = 1;
  frameCounter_ = 1;
  if (GetOwner() && GetOwner()->HasWindow())
    gtk_window_set_transient_for(GetGtkWindow(), GetOwner()->GetGtkWindow());
  SetOpacity(kOpacity);
  return true;
}

// Centres the frame and lifts it 40 units: a 300 x 200 client with a 64 x 64 frame gives (118, 28,
// 182, 92). A frame that failed to load gives an empty rectangle.
platform::Rect CMenbanDlg::FrameRect() const {
  const platform::Rect client = GetClientRect();
  const Image* frame = frames_[currentFrame_ - 1].get();
  const int w = frame ? frame->GetWidth() : 0;
  const int h = frame ? frame->GetHeight() : 0;
  const int x = (client.Width() - w) / 2;
  const int y = (client.Height() - h) / 2 - 40;
  return {x, y, x + w, y + h};
}

void CMenbanDlg::OnPaint(cairo_t* cr) {
  const platform::Rect client = GetClientRect();
  // Drawn off-screen, then copied in one step.
  CMyMemDC mem(cr, client);
  FillSolid(mem, client, 255, 255, 255);
  FillTiled(mem, tile_.get(), client);
  const platform::Rect frame = FrameRect();
  DrawImage(mem, frames_[currentFrame_ - 1].get(), frame.left, frame.top);
  const std::string text = app::LoadString(app::IDS_CACHE_CLEANING);
  // The division is on integers, so a 301-wide client puts the 200-wide text box at x 50.
  const double x = (client.Width() - 200) / 2;
  const double y = (client.Height() - 31) / 2;
  DrawString(mem, text, FontChoice{"arial", 14, false}, RectF{x, y, 200, 31},
             TextFormat{TextAlign::Center, false, false, true}, Argb{255, 255, 245, 211});
}

void CMenbanDlg::OnTimer(unsigned id) {
  if (id != kAnimationTimer) return;
  // The counter is 5 after frame 4 is shown, and this wraps it back to 1.
  if (frameCounter_ < 1 || frameCounter_ > 4) frameCounter_ = 1;
  currentFrame_ = frameCounter_;
  InvalidateRect(FrameRect());
  ++frameCounter_;
}

}  // namespace ui
