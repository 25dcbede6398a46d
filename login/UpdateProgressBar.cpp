/*
 * Draws the update download strip, a child window that holds the received and total byte counts
 * and repaints on every SetProgress. OnDraw paints a navy vertical gradient with a gold top
 * hairline and puts the size label on the left. It then draws a rounded track running from
 * kBarLeft to kBarRightMargin before the right edge, with a gold fill proportional to
 * received/total and the percentage in the right margin. The window stays hidden until the first
 * progress update shows it.
 */
#include "login/UpdateProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "ui/Drawing.h"

namespace login {
namespace {

// The login artwork's palette.
constexpr double kNavyTop[] = {38 / 255.0, 48 / 255.0, 92 / 255.0};
constexpr double kNavyBottom[] = {14 / 255.0, 19 / 255.0, 40 / 255.0};
constexpr double kGoldDark[] = {140 / 255.0, 100 / 255.0, 44 / 255.0};
constexpr double kGold[] = {224 / 255.0, 186 / 255.0, 98 / 255.0};
constexpr double kGoldLight[] = {252 / 255.0, 226 / 255.0, 156 / 255.0};
constexpr double kTrack[] = {10 / 255.0, 13 / 255.0, 30 / 255.0};
constexpr ui::Argb kLabel{255, 232, 224, 204};

constexpr int kBarLeft = 250;
constexpr int kBarRightMargin = 60;
constexpr double kBarHeight = 8;

// Traces a closed rounded rectangle clockwise from the top-right corner, one quarter arc per
// corner; both callers pass half the height as r, which gives pill-shaped ends.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

bool UpdateProgressBar::Create(platform::Window* parent, unsigned id, const platform::Rect& rect) {
  return CreateChild(parent, id, rect, false);
}

void UpdateProgressBar::SetProgress(long long received, long long total) {
  received_ = received;
  total_ = total;
  if (!IsWindowVisible()) ShowWindow(true);
  Invalidate();
}

std::string UpdateProgressBar::FormatSize(long long bytes) {
  char text[32];
  // Negative sizes are clamped to 0 before dividing by 1048576; for example, 1572864 bytes gives
  // "1.5 MB".
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(std::max(0LL, bytes)) / (1024.0 * 1024.0));
  return text;
}

std::string UpdateProgressBar::Label() const {
  std::string label = "正在下载新版本 " + FormatSize(received_);
  if (total_ > 0) label += " / " + FormatSize(total_);
  return label;
}

void UpdateProgressBar::OnDraw(cairo_t* cr) {
  const platform::Rect r = GetRect();
  const double w = r.Width(), h = r.Height();

  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(band, 0, kNavyTop[0], kNavyTop[1], kNavyTop[2]);
  cairo_pattern_add_color_stop_rgb(band, 1, kNavyBottom[0], kNavyBottom[1], kNavyBottom[2]);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  cairo_rectangle(cr, 0, 0, w, 1);
  cairo_set_source_rgb(cr, kGoldDark[0], kGoldDark[1], kGoldDark[2]);
  cairo_fill(cr);

  const ui::TextFormat format{ui::TextAlign::Near, true, true, true};
  ui::DrawString(cr, Label(), ui::SongTi9(), ui::RectF{10, 1, kBarLeft - 16.0, h - 1}, format, kLabel);

  // The bar: a dark track with a gold rim, filled with gold as bytes arrive.
  const double barWidth = w - kBarLeft - kBarRightMargin;
  // Centres the bar vertically, and the half pixel puts the 1-pixel rim on pixel centres; with h =
  // 22, (22 - 8) / 2 + 0.5 = 7.5.
  const double y = (h - kBarHeight) / 2 + 0.5;
  RoundedRect(cr, kBarLeft + 0.5, y, barWidth, kBarHeight, kBarHeight / 2);
  cairo_set_source_rgb(cr, kTrack[0], kTrack[1], kTrack[2]);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, kGoldDark[0], kGoldDark[1], kGoldDark[2]);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // With no known total (0 or less), the bar stays empty and no percentage is drawn; received
  // beyond total is capped at a full bar.
  const double share = total_ > 0 ? std::clamp(static_cast<double>(received_) / total_, 0.0, 1.0) : 0.0;
  if (share > 0) {
    // The fill is at least kBarHeight wide, so a tiny share still shows as a rounded dot; it sits
    // one pixel inside the rim, so a full bar is barWidth - 2 wide.
    const double filled = std::max(kBarHeight, (barWidth - 2) * share);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, y, 0, y + kBarHeight);
    cairo_pattern_add_color_stop_rgb(gold, 0, kGoldLight[0], kGoldLight[1], kGoldLight[2]);
    cairo_pattern_add_color_stop_rgb(gold, 1, kGold[0], kGold[1], kGold[2]);
    RoundedRect(cr, kBarLeft + 1.5, y + 1, filled, kBarHeight - 2, (kBarHeight - 2) / 2);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
  }
  if (total_ > 0) {
    char percent[8];
    // The cast truncates, so 99.9% shows as 99% until every byte has arrived; the 8-byte buffer
    // holds "100%" with room to spare.
    std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(share * 100));
    ui::DrawString(cr, percent, ui::FontChoice{"arial", 11, false},
                   ui::RectF{w - kBarRightMargin + 8, 1, kBarRightMargin - 12.0, h - 1}, format, kLabel);
  }
}

}  // namespace login
