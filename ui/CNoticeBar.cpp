/*
 * Shows one line of text over a tiled strip in a window that takes neither focus nor pointer
 * input. ShowNotice creates the window on first use, and creating it runs OnInitDialog, which
 * loads the background and clears the input shape. After that, each call renames, moves, raises
 * and repaints the window.
 */
#include "ui/CNoticeBar.h"

#include <algorithm>

#include "ui/CMyMemDC.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

namespace ui {

namespace {

constexpr unsigned kStripPng = 172;  // the middle of the main window's title strip
constexpr Argb kTextColour{255, 255, 245, 190};
// Room for "截图已保存：" and a screenshot's file name; longer text is trimmed.
constexpr int kWidth = 400;

}  // namespace

CNoticeBar::CNoticeBar(platform::Window* owner) : Dialog(owner) {
  Template().skipTaskbar = true;
  Template().acceptFocus = false;
}

bool CNoticeBar::OnInitDialog() {
  background_ = LoadPngImage(kStripPng);
  if (GetOwner() && GetOwner()->HasWindow())
    gtk_window_set_transient_for(GetGtkWindow(), GetOwner()->GetGtkWindow());
  // Clicks go through to the game below.
  gtk_widget_realize(GetWidget());
  // The widget is realised first so that its GdkWindow exists. An empty input region then lets
  // every pointer event fall through to what lies below.
  if (GdkWindow* window = gtk_widget_get_window(GetWidget())) {
    cairo_region_t* none = cairo_region_create();
    gdk_window_input_shape_combine_region(window, none, 0, 0);
    cairo_region_destroy(none);
  }
  return true;
}

void CNoticeBar::ShowNotice(const std::string& text, const platform::Rect& area) {
  if (!HasWindow() && !Create()) return;
  text_ = text;
  SetWindowText(text);
  const int width = std::min(area.Width(), kWidth);
  // A 1000-wide area at left 100 gives a 400-wide bar at x 400; a narrower area gives a bar of its
  // own width.
  MoveWindow(area.left + (area.Width() - width) / 2, area.top, width, kHeight);
  ShowWindow(true);
  Raise();
  Invalidate();
}

void CNoticeBar::OnPaint(cairo_t* cr) {
  const platform::Rect client = GetClientRect();
  CMyMemDC mem(cr, client);
  // The solid fill shows wherever the tile is missing.
  FillSolid(mem, client, 20, 24, 48);
  FillTiled(mem, background_.get(), client);
  DrawString(mem, text_, SongTi9(), RectF{0, 0, static_cast<double>(client.Width()), kHeight},
             TextFormat{TextAlign::Center, true, true, true}, kTextColour);
}

}  // namespace ui
