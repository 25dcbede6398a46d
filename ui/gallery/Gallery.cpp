// A test tool, not part of the launcher: one window with every skinned
// control and every image of the skin, so the artwork and the controls can be
// looked at (and screenshot) together.
//
//   gallery [--quit-after MS] [--shaped-login]
//
// --shaped-login adds the login background as a colour-keyed window over the
// gallery: its green parts must let the gallery show through.
// Top: the main window's title strip with its buttons, once as they normally
// look and once in their hover faces, with the VIP notice button (normal and
// highlighted). Middle: the login and VIP chat backgrounds at their own size,
// the mask overlay running over the chat background, and the message box.
// Bottom: every PNG of the skin at its own size with its id.
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/GuiProcess.h"
#include "platform/Window.h"
#include "ui/CCustomMessageBox.h"
#include "ui/CLhsButton.h"
#include "ui/CMenbanDlg.h"
#include "ui/CTouchButton.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"

namespace {

constexpr int kWidth = 1240;
constexpr int kHeight = 800;

struct ChromeButton {
  unsigned id;
  int xFromRight;  // x = W - this
  int width, height;
  unsigned normal, hover, pressed;
};

// The main window's chrome, as it lays it out.
const ChromeButton kChrome[] = {
    {1001, 28, 28, 26, 207, 208, 227},  {1010, 57, 28, 26, 220, 213, 228},
    {1005, 86, 28, 26, 209, 210, 230},  {1006, 161, 59, 24, 224, 214, 234},
    {1007, 263, 97, 24, 223, 215, 233}, {1032, 346, 78, 24, 252, 253, 261},
    {1023, 429, 78, 24, 226, 219, 236}, {1009, 493, 59, 24, 211, 212, 231},
};

const unsigned kAllPngs[] = {203, 172, 206, 207, 208, 227, 220, 213, 228, 221, 217, 229, 209,
                             210, 230, 211, 212, 231, 224, 214, 234, 223, 215, 233, 226, 219,
                             236, 252, 253, 261, 333, 319, 306, 316, 315, 314, 313, 318, 310,
                             311, 312, 307, 308, 309, 335, 331, 275, 276, 277, 278, 279};

class GalleryWindow : public platform::Window {
 public:
  GalleryWindow() {
    platform::WindowStyle style;
    style.width = kWidth;
    style.height = kHeight;
    style.title = "Mirelune skin gallery";
    CreateNativeWindow(style);
    left_ = ui::LoadPngImage(203);
    middle_ = ui::LoadPngImage(172);
    right_ = ui::LoadPngImage(206);
    login_ = ui::LoadBitmapImage(129);
    chat_ = ui::LoadBitmapImage(332);
    for (unsigned id : kAllPngs) pngs_.push_back({id, ui::LoadPngImage(id)});
    Messages().On(platform::WM_SYSCOMMAND, [](platform::WPARAM w, platform::LPARAM) {
      if ((w & 0xFFF0u) == platform::SC_CLOSE) gtk_main_quit();
      return 0;
    });
    BuildChrome(0, false);
    BuildChrome(kStripGap, true);
  }

 protected:
  static constexpr int kStripGap = 34;
  static constexpr int kGridTop = 504;

  void OnPaint(cairo_t* cr) override {
    ui::FillSolid(cr, {0, 0, kWidth, kHeight}, 40, 42, 52);
    for (int y : {0, kStripGap}) PaintStrip(cr, y);
    Label(cr, 6, kStripGap + 31, "上：按钮常态；下：悬停状态（VIP按钮为高亮）");
    ui::DrawImage(cr, login_.get(), 8, 84);
    ui::DrawImage(cr, chat_.get(), 690, 84);
    Label(cr, 8, 488, "129 登录窗口背景 666×403（绿色为透明区）");
    PaintGrid(cr);
  }

 private:
  void PaintStrip(cairo_t* cr, int y) {
    ui::DrawImage(cr, left_.get(), 0, y);
    ui::FillTiled(cr, middle_.get(), {203, y, kWidth - 92, y + 30});
    ui::DrawImage(cr, right_.get(), kWidth - 92, y);
  }

  void PaintGrid(cairo_t* cr) {
    int x = 8, y = kGridTop + 14, rowHeight = 0;
    for (const auto& [id, image] : pngs_) {
      const int w = std::max(image->GetWidth(), id == 172 || id == 275 ? 24 : 0);
      const int h = std::max(image->GetHeight(), id == 275 ? 24 : 0);
      if (x + w > kWidth - 8) {
        x = 8;
        y += rowHeight + 18;
        rowHeight = 0;
      }
      if (id == 172 || id == 275) {
        ui::FillTiled(cr, image.get(), {x, y, x + w, y + h});
      } else {
        ui::DrawImage(cr, image.get(), x, y);
      }
      Label(cr, x, y + h + 1, std::to_string(id));
      x += w + 10;
      rowHeight = std::max(rowHeight, h);
    }
  }

  static void Label(cairo_t* cr, int x, int y, const std::string& text) {
    ui::DrawString(cr, text, {"宋体", 12}, {double(x), double(y), 600, 16}, {}, {255, 210, 214, 230});
  }

  void BuildChrome(int y, bool hover) {
    for (const ChromeButton& c : kChrome) {
      auto button = std::make_unique<ui::CTouchButton>();
      button->Create(this, c.id);
      button->SetWindowPos(kWidth - c.xFromRight, y + 3, c.width, c.height);
      button->SetImages(c.normal, c.hover, c.pressed);
      if (hover) button->OnPointerEnter();
      buttons_.push_back(std::move(button));
    }
    auto notice = std::make_unique<ui::CLhsButton>();
    notice->Create(this, platform::Rect{});
    notice->SetImages(ui::LoadPngImage(333), ui::LoadPngImage(319), ui::LoadPngImage(319));
    notice->SetTextOffsets(-10, 4);
    notice->SetText("VIP专员-小月");
    notice->SetWindowPos(kWidth - 702, y + 3, 180, 24);
    if (hover) notice->SetHighlight(1);
    notices_.push_back(std::move(notice));
  }

  std::unique_ptr<ui::Image> left_, middle_, right_, login_, chat_;
  std::vector<std::pair<unsigned, std::unique_ptr<ui::Image>>> pngs_;
  std::vector<std::unique_ptr<ui::CTouchButton>> buttons_;
  std::vector<std::unique_ptr<ui::CLhsButton>> notices_;
};

// The login window's outline: background 129 with its green cut away.
class ShapedLogin : public platform::Window {
 public:
  ShapedLogin() {
    background_ = ui::LoadBitmapImage(129);
    platform::WindowStyle style;
    style.width = 666;
    style.height = 403;
    style.skipTaskbar = true;
    CreateNativeWindow(style);
    if (background_) SetColorKeyShape(background_->Surface());
  }

 protected:
  void OnPaint(cairo_t* cr) override { ui::DrawImage(cr, background_.get(), 0, 0); }

 private:
  std::unique_ptr<ui::Image> background_;
};

gboolean Quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::InitGuiProcess(&argc, &argv)) {
    std::fprintf(stderr, "gallery: cannot open the display\n");
    return 1;
  }
  int quitAfterMs = 0;
  bool shapedLogin = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quit-after") == 0 && i + 1 < argc) quitAfterMs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--shaped-login") == 0) shapedLogin = true;
  }

  GalleryWindow gallery;
  gallery.MoveWindow(0, 0, kWidth, kHeight);
  gallery.ShowWindow(true);

  // The mask over the chat background, spinning as it does while the cache
  // is cleaned.
  ui::CMenbanDlg mask(&gallery);
  mask.Create();
  mask.MoveWindow(700, 270, 420, 200);
  mask.SetTimer(ui::CMenbanDlg::kAnimationTimer, 200);
  mask.ShowWindow(true);

  // The message box, modeless here so that everything shows at once.
  ui::CCustomMessageBox box(&gallery);
  box.SetCaptionAndText("关闭提示", "是否退出Mirelune极速登录器？");
  box.Create();
  box.SetWindowPos(740, 120);
  box.ShowWindow(true);
  // A question of two lines: the box grows to keep it above the buttons.
  ui::CCustomMessageBox chooseServer(&gallery);
  chooseServer.SetCaptionAndText("选服", "您是否退出当前服务器，重新选择新服务器？");
  chooseServer.Create();
  chooseServer.SetWindowPos(1010, 120);
  chooseServer.ShowWindow(true);

  std::unique_ptr<ShapedLogin> login;
  if (shapedLogin) {
    login = std::make_unique<ShapedLogin>();
    login->SetWindowPos(300, 380);
    login->ShowWindow(true);
  }

  if (quitAfterMs > 0) g_timeout_add(quitAfterMs, Quit, nullptr);
  gtk_main();
  return 0;
}
