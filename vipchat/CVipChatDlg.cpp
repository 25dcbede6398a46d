#include "vipchat/CVipChatDlg.h"

#include "browser/BrowserSession.h"
#include "core/LauncherProtocol.h"
#include "ui/CMyMemDC.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"
#include "ui/ReloadPrompt.h"

namespace vipchat {

namespace {

constexpr unsigned kBackgroundBitmap = 332;
constexpr unsigned kCloseNormalPng = 335;
constexpr unsigned kCloseHoverPng = 331;
constexpr int kCloseButtonSize = 20;
constexpr ui::Argb kTitleColour{255, 255, 245, 190};

}  // namespace

CVipChatDlg::CVipChatDlg(browser::BrowserSession& session, platform::Window* mainWindow,
                         const INoticeButtonAnchor* anchor)
    : Dialog(mainWindow), mainWindow_(mainWindow), anchor_(anchor), session_(session) {
  Template().width = kWidth;
  Template().height = kHeight;
  // A popup of the main window, not a window of its own in the taskbar;
  // window lists still name it.
  Template().skipTaskbar = true;
  Template().title = kTitle;
  Messages().OnCommand(kCloseButtonId, [this] { ShowWindow(false); });
}

bool CVipChatDlg::Create() {
  return Dialog::Create();
}

std::string CVipChatDlg::AgentName() const {
  const ClientCall* bridge = browserSite_ ? browserSite_->Bridge() : nullptr;
  return bridge ? bridge->AgentName() : std::string();
}

std::string CVipChatDlg::TitleText() const {
  const std::string name = AgentName();
  return name.empty() ? std::string() : "VIP专员-" + name + "正在和您通话";
}

bool CVipChatDlg::OnInitDialog() {
  MoveWindow(0, 0, kWidth, kHeight);
  // Exactly the background's size, whatever the page would like.
  SetFixedSize(kWidth, kHeight);
  gtk_window_set_skip_pager_hint(GetGtkWindow(), TRUE);
  const platform::Rect client{0, 0, kWidth, kHeight};
  background_ = ui::LoadBitmapImage(kBackgroundBitmap);

  closeButton_.Create(this, kCloseButtonId);
  closeButton_.SetWindowPos(client.right - 25, client.top + 3, kCloseButtonSize, kCloseButtonSize);
  closeButton_.SetImages(kCloseNormalPng, kCloseHoverPng, kCloseHoverPng);

  // The address service escapes the slashes of the address. Without an
  // address the page stays blank.
  std::erase(pageAddress, '\\');
  // The chat window's view may show the chat address's site.
  session_.SiteHosts().AllowHostOf(pageAddress);

  auto bridge = std::make_unique<ClientCall>(mainWindow_ ? mainWindow_->Ref() : platform::WindowRef(),
                                             [this] { InvalidateRect(kTitleRect); });
  browserSite_ = std::make_unique<WebVipChat>(session_, std::move(bridge), pageAddress);
  browserSite_->hostWindow = GTK_WIDGET(GetClientLayout());
  // The chat window is hidden most of the time: the question belongs to the
  // main window.
  browserSite_->confirmReloadAfterCrashes = [this] {
    return ui::AskReloadAfterCrash(mainWindow_ ? mainWindow_ : this, "VIP聊天页面");
  };
  browserSite_->ActivateBrowser();

  // Nothing of the page shows until it has loaded.
  browserSite_->placementRect = kPagePlacement;
  browserSite_->SetBrowserRect({});

  if (!pageAddress.empty()) browserSite_->NavigateTo(pageAddress);
  return true;
}

void CVipChatDlg::ShowBelowNoticeButton() {
  const platform::Rect button =
      anchor_ ? anchor_->NoticeButtonScreenRect().value_or(platform::Rect{}) : platform::Rect{};
  MoveWindow(button.left, button.bottom + 2, kWidth, kHeight);
  Invalidate();
  if (!IsWindowVisible()) {
    ShowWindow(true);
    Present();
  } else {
    Raise();  // in front of whatever covers it
  }
}

void CVipChatDlg::OnPaint(cairo_t* cr) {
  const platform::Rect client{0, 0, kWidth, kHeight};
  ui::CMyMemDC dc(cr, client);
  ui::DrawImage(dc, background_.get(), 0, 0);
  const std::string title = TitleText();
  if (title.empty()) return;
  const ui::RectF box{static_cast<double>(kTitleRect.left), static_cast<double>(kTitleRect.top),
                      static_cast<double>(kTitleRect.Width()), static_cast<double>(kTitleRect.Height())};
  ui::DrawString(dc, title, ui::SongTi9(), box, ui::TextFormat{ui::TextAlign::Near, true, true, false},
                 kTitleColour);
}

bool CVipChatDlg::PreTranslateKey(const GdkEventKey& event) {
  if (!mainWindow_ || !mainWindow_->GetWidget()) return false;
  return mainWindow_->SendMessage(protocol::WM_LAUNCHER_WINDOW_KEY, event.keyval,
                                  static_cast<platform::LPARAM>(event.state)) != 0;
}

int CVipChatDlg::OnNcHitTest(int x, int y) {
  // Presses on the window's own background drag it; the page and the close
  // button keep theirs.
  return PointOnChild(x, y) ? platform::HTCLIENT : platform::HTCAPTION;
}

bool CVipChatDlg::PointOnChild(int x, int y) const {
  if (!GetClientLayout()) return false;
  GList* children = gtk_container_get_children(GTK_CONTAINER(GetClientLayout()));
  bool covered = false;
  for (GList* it = children; it && !covered; it = it->next) {
    GtkWidget* child = GTK_WIDGET(it->data);
    if (!gtk_widget_get_visible(child)) continue;
    GtkAllocation a;
    gtk_widget_get_allocation(child, &a);
    covered = platform::Rect::FromSize(a.x, a.y, a.width, a.height).Contains(x, y);
  }
  g_list_free(children);
  return covered;
}

}  // namespace vipchat
