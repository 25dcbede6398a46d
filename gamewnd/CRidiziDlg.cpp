#include "gamewnd/CRidiziDlg.h"

#include <algorithm>

#include "browser/BrowserSession.h"
#include "core/LauncherProtocol.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "gamewnd/LoginHandOver.h"
#include "gamewnd/ServiceAddress.h"
#include "platform/Screen.h"
#include "platform/WindowMessages.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"
#include "ui/ReloadPrompt.h"

namespace gamewnd {
namespace {

using platform::LPARAM;
using platform::LRESULT;
using platform::Rect;
using platform::WPARAM;
using namespace protocol;

constexpr int kChromeTop = 3;
constexpr unsigned kGamePageFallbackMs = 2000;
constexpr int kNoticeFromRight = 702;
constexpr int kNoticeWidth = 180;
constexpr int kNoticeHeight = 24;
constexpr int kNoticeTextLeft = 200;
constexpr ui::Argb kNoticeTextColour{255, 255, 245, 190};

}  // namespace

struct CRidiziDlg::ChromeButton {
  unsigned id;
  unsigned normal, hover, pressed;  // PNG resources; normal and pressed look alike
  const char* toolTip;              // null: none
  int fromRight;                    // x = client width - fromRight, y = kChromeTop
  int width, height;
  void (*onClick)(CRidiziDlg&);
};

// The title strip's buttons, right to left. Full screen hides them all;
// maximize and restore take turns in one place.
const CRidiziDlg::ChromeButton CRidiziDlg::kChromeButtons[kChromeButtonCount] = {
    {IDC_CLOSE, 207, 208, 227, nullptr, 28, 28, 26, [](CRidiziDlg& d) { d.QuitPrompt(true); }},
    {IDC_MAXIMIZE, 220, 213, 228, nullptr, 57, 28, 26, [](CRidiziDlg& d) { d.OnMaximize(); }},
    {IDC_RESTORE, 221, 217, 229, nullptr, 57, 28, 26, [](CRidiziDlg& d) { d.OnRestore(); }},
    {IDC_MINIMIZE, 209, 210, 230, nullptr, 86, 28, 26, [](CRidiziDlg& d) { d.OnMinimize(); }},
    {IDC_FULLSCREEN, 224, 214, 234, "全屏/取消全屏（快捷键F11）", 161, 59, 24,
     [](CRidiziDlg& d) { d.FullScreenOnFromButton(); }},
    {IDC_BOSSKEY, 223, 215, 233, "老板键（快捷键F10）", 263, 97, 24,
     [](CRidiziDlg& d) { d.BossKeyButton(); }},
    {IDC_CLEARCACHE, 252, 253, 261, "清除缓存", 346, 78, 24, [](CRidiziDlg& d) { d.ClearCache(); }},
    {IDC_REFRESH, 226, 219, 236, "刷新", 429, 78, 24,
     [](CRidiziDlg& d) {
       d.HideVipChat();
       d.Refresh();
     }},
    {IDC_SERVER, 211, 212, 231, "选择新的服务器", 493, 59, 24, [](CRidiziDlg& d) { d.ChooseServer(); }},
};

CRidiziDlg::CRidiziDlg(browser::BrowserSession& session, LoginRunner login, VipChatFactory vipChat)
    : session_(session),
      login_(login ? std::move(login) : LoginRunner([&session](platform::Window* owner) {
        return RunLoginWindow(session, owner);
      })),
      vipChatFactory_(vipChat ? std::move(vipChat)
                              : VipChatFactory([&session](platform::Window* main, NoticeButtonRect anchor,
                                                          const std::string& page) {
                                  return CreateVipChatWindow(session, main, std::move(anchor), page);
                                })),
      gameView_(session) {
  auto& t = Template();
  t.kind = platform::WindowKind::Toplevel;
  t.decorated = false;
  t.width = kRestoredWidth;
  t.height = kRestoredHeight;
  t.title = app::LoadString(app::IDS_PRODUCT_NAME);
  BindMessages();
}

CRidiziDlg::~CRidiziDlg() {
  // The window itself goes after this object: its last signals (hidden on
  // the way out) must not reach it.
  if (GetWidget()) g_signal_handlers_disconnect_by_data(GetWidget(), this);
  hotKeys_.reset();
  externalMessages_.reset();
  if (mask_) mask_->DestroyWindow();
  if (noticeBar_) noticeBar_->DestroyWindow();
  trayIcon_.Remove();
}

ui::CTouchButton* CRidiziDlg::Button(unsigned id) {
  for (std::size_t i = 0; i < kChromeButtonCount; ++i)
    if (kChromeButtons[i].id == id) return &chromeButtons_[i];
  return nullptr;
}

void CRidiziDlg::BindMessages() {
  auto& m = Messages();
  auto command = [&m](unsigned id, auto&& f) { m.OnCommand(id, std::forward<decltype(f)>(f)); };
  command(platform::IDCANCEL, [this] { OnCancelCommand(); });
  // Enter in the game view must never end the window.
  command(platform::IDOK, [] {});
  m.On(platform::WM_LBUTTONDBLCLK, [this](WPARAM, LPARAM) -> LRESULT {
    OnTitleDoubleClick();
    return 0;
  });
  m.On(platform::WM_LBUTTONDOWN, [this](WPARAM, LPARAM point) -> LRESULT {
    OnTitleButtonDown(point);
    return 0;
  });
  for (const ChromeButton& button : kChromeButtons)
    command(button.id, [this, &button] { button.onClick(*this); });
  m.On(platform::WM_SYSCOMMAND, [this](WPARAM w, LPARAM l) { return OnSysCommand(w, l); });
  m.On(platform::WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
    OnTimer(static_cast<unsigned>(id));
    return 0;
  });
  m.On(platform::WM_HOTKEY, [this](WPARAM id, LPARAM) -> LRESULT {
    OnHotKey(static_cast<int>(id));
    return 0;
  });
  // The window manager restores a window to the size it had before maximizing,
  // which for this window is the work area it was fitted to: once the
  // restore has happened, ask for the restored size.
  m.On(platform::WM_SIZE, [this](WPARAM kind, LPARAM) -> LRESULT {
    if (kind == platform::SIZE_RESTORED && restoreSizePending_) {
      restoreSizePending_ = false;
      MoveWindow(restoredOrigin_.first, restoredOrigin_.second, kRestoredWidth, kRestoredHeight);
    }
    return 0;
  });
  m.On(platform::WM_ACTIVATE, [this](WPARAM state, LPARAM) -> LRESULT {
    OnActivate(state);
    return 0;
  });
  m.On(WM_TRAY_NOTIFY, [this](WPARAM, LPARAM mouse) -> LRESULT {
    OnTrayNotify(mouse);
    return 0;
  });
  command(ID_TRAY_QUIT, [this] { QuitPrompt(true); });
  command(ID_TRAY_CLEARCACHE, [this] { ClearCache(); });
  command(ID_TRAY_TOGGLE, [this] { ToggleVisible(); });
  command(ID_TRAY_MUTE, [this] { ToggleSoundOff(); });
  command(ID_CACHE_CLEANED, [this] { OnCacheCleaned(); });
  m.On(WM_PEER_REGISTER, [this](WPARAM peer, LPARAM) -> LRESULT {
    peerWindow_ = static_cast<unsigned long>(peer);
    return 0;
  });
  m.On(WM_LHS_BUTTON_CLICKED, [this](WPARAM, LPARAM) -> LRESULT {
    OnVipNoticeClicked();
    return 0;
  });
  m.On(WM_HIDE_VIP_CHAT, [this](WPARAM, LPARAM) -> LRESULT {
    HideVipChat();
    return 0;
  });
  m.On(WM_SERVICE_ADDRESS_READY, [this](WPARAM, LPARAM) -> LRESULT {
    OnServiceAddressReady();
    return 0;
  });
  m.On(WM_VIP_AGENT_JOINED, [this](WPARAM, LPARAM) -> LRESULT {
    OnVipAgentJoined();
    return 0;
  });
  m.On(WM_VIP_NEW_MESSAGE, [this](WPARAM, LPARAM) -> LRESULT {
    OnVipNewMessage();
    return 0;
  });
}

bool CRidiziDlg::OnInitDialog() {
  minimizedByButton_ = 0;
  SetWindowText(app::LoadString(app::IDS_PRODUCT_NAME));
  SetWindowSize(kRestoredWidth, kRestoredHeight);

  // The game view comes first: the login view then joins its web process,
  // which is running when the hand-over comes, and the game page starts
  // loading before the rest of the window is built.
  gameView_.Create("MyWebBrowser", Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight},
                   GTK_WIDGET(GetClientLayout()), IDC_GAMEVIEW);
  // An empty page starts the web process and its page for this view while the
  // window is built and the player logs in.
  if (gameView_.GetWebView()) webkit_web_view_load_uri(gameView_.GetWebView(), "about:blank");
  gameView_.SetCrashPrompt(
      [this] { return ShowPrompt(ui::kReloadCaption, ui::ReloadQuestion("游戏页面")) == platform::IDOK; });
  const std::string handOver = login_(this);
  handOverKey_ = ExtractHandOverKey(handOver);
  soundOff_ = app::ReadSettingFlag("Setting", "soundoff");
  ApplySound();
  // The boss key hides the window: silent until it shows again.
  g_signal_connect_swapped(GetWidget(), "notify::visible",
                           G_CALLBACK(+[](CRidiziDlg* self) { self->ApplySound(); }), this);
  // The game view may show the game's site, whichever host the login page
  // handed over.
  session_.SiteHosts().AllowHostOf(handOver);
  if (!handOver.empty()) LoadFirstGamePage(handOver);

  AddTrayIcon();
  SetUpChrome();
  stripLeft_ = ui::LoadPngImage(203);
  stripMiddle_ = ui::LoadPngImage(172);
  stripRight_ = ui::LoadPngImage(206);

  CenterWindow();
  restoredOrigin_ = {GetWindowRect().left, GetWindowRect().top};
  SetZoomedLayout(true);
  gameView_.SetFocus();

  mask_ = std::make_unique<ui::CMenbanDlg>(this);
  if (mask_->Create()) mask_->ShowWindow(false);

  RegisterHotKeys();
  // Other programs reach the window by its X window id; only the messages
  // meant for them are taken from outside.
  externalMessages_ = std::make_unique<platform::LauncherMessages>(this, kFromOtherPrograms);
  // GDK counts the whole screen as work area while one of its windows is
  // full screen; the fit on leaving full screen is done again once the
  // window manager has confirmed it.
  g_signal_connect(GetWidget(), "window-state-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer self) -> gboolean {
                     auto* me = static_cast<CRidiziDlg*>(self);
                     const bool left = (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
                                       !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN);
                     if (left && !me->fullScreen_ && me->maximized_) {
                       me->FitToWorkArea();
                       me->LayoutChrome(platform::GetWorkArea().Width());
                     }
                     return FALSE;
                   }),
                   this);
  StartServiceAddressWorker();
  return true;
}

void CRidiziDlg::StartServiceAddressWorker() {
  // The worker keeps the result box alive and reaches the window only through
  // a weak reference, so a window that closes first is never touched.
  gamewnd::StartServiceAddressWorker(handOverKey_,
                                     [box = serviceAddress_, window = Ref()](std::string address) {
                                       box->address = std::move(address);
                                       window.PostMessage(WM_SERVICE_ADDRESS_READY, 0, 0);
                                     });
}

void CRidiziDlg::SetUpChrome() {
  for (std::size_t i = 0; i < kChromeButtonCount; ++i) {
    const ChromeButton& spec = kChromeButtons[i];
    ui::CTouchButton& button = chromeButtons_[i];
    button.Create(this, spec.id, true);
    button.SetImages(spec.normal, spec.hover, spec.pressed);
    if (spec.toolTip) button.SetToolTipText(spec.toolTip, true);
  }
}

void CRidiziDlg::LayoutChrome(int width) {
  for (std::size_t i = 0; i < kChromeButtonCount; ++i) {
    const ChromeButton& spec = kChromeButtons[i];
    chromeButtons_[i].SetWindowPos(width - spec.fromRight, kChromeTop, spec.width, spec.height);
  }
  if (noticeButton_.HasWidget())
    noticeButton_.SetWindowPos(width - kNoticeFromRight, kChromeTop, kNoticeWidth, kNoticeHeight);
}

void CRidiziDlg::FitToWorkArea() {
  // The work area's size at the screen's corner, whatever side the panel is on.
  const Rect area = platform::GetWorkArea();
  MoveWindow(0, 0, area.Width(), area.Height());
  gameView_.MoveWindow(Rect{0, kTitleHeight, area.Width(), area.Height()});
  Invalidate();
}

void CRidiziDlg::ShowMaximizeButton(bool maximizeVisible) {
  Button(IDC_MAXIMIZE)->ShowWindow(maximizeVisible);
  Button(IDC_RESTORE)->ShowWindow(!maximizeVisible);
}

void CRidiziDlg::ShowChromeButtons(bool show) {
  for (ui::CTouchButton& button : chromeButtons_) button.ShowWindow(show);
}

void CRidiziDlg::HideVipChat() {
  if (vipChat_) vipChat_->Hide();
}

void CRidiziDlg::OnPaint(cairo_t* cr) {
  if (fullScreen_) return;
  const int width = GetClientRect().Width();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, kTitleHeight);
  cairo_clip(cr);
  auto tile = [cr](const ui::Image* image, double x, double w, double h) {
    if (!image || !image->IsOk() || w <= 0 || h <= 0) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image->Surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -x, 0);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, x, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  };
  const int leftWidth = stripLeft_ ? stripLeft_->GetWidth() : 0;
  const int rightWidth = stripRight_ ? stripRight_->GetWidth() : 0;
  tile(stripLeft_.get(), 0, leftWidth, stripLeft_ ? stripLeft_->GetHeight() : 0);
  tile(stripMiddle_.get(), leftWidth, width - leftWidth - rightWidth,
       stripMiddle_ ? stripMiddle_->GetHeight() : 0);
  tile(stripRight_.get(), width - rightWidth, rightWidth, stripRight_ ? stripRight_->GetHeight() : 0);
  if (!stripNotice_.empty()) {
    // Right of the product name, left of where the notice button goes.
    const double left = kNoticeTextLeft;
    ui::DrawString(cr, stripNotice_, ui::SongTi9(),
                   ui::RectF{left, 0, std::max(0.0, width - kNoticeFromRight - 8 - left), kTitleHeight},
                   ui::TextFormat{ui::TextAlign::Near, true, true, true}, kNoticeTextColour);
  }
  cairo_restore(cr);
}

bool CRidiziDlg::OnUnhandledKey(const GdkEventKey& event) {
  switch (event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_Escape:
      // Meant for the game page; never a dialog command here.
      return true;
    case GDK_KEY_F5:
      // Refreshing is the F5 hotkey's, only while the launcher is active; a
      // key the page left alone must not reload it either.
      return true;
  }
  return false;
}

// --- Maximize, restore, minimize, dragging ---------------------------------

void CRidiziDlg::RememberRestoredPlace() {
  // The fit to the work area moves the window to the screen's corner, so the
  // window manager would restore it there; keep where it stood.
  if (IsWindowVisible() && !IsZoomed() && !fullScreen_) {
    const Rect rect = GetWindowRect();
    restoredOrigin_ = {rect.left, rect.top};
  }
}

void CRidiziDlg::SetZoomedLayout(bool maximized) {
  maximized_ = maximized;
  if (maximized) {
    SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
    FitToWorkArea();
  } else {
    RestoreToRestoredSize();
    gameView_.MoveWindow(Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight});
  }
  LayoutChrome(maximized ? platform::GetWorkArea().Width() : kRestoredWidth);
  ShowMaximizeButton(!maximized);
  Invalidate();
}

void CRidiziDlg::OnMaximize() {
  RememberRestoredPlace();
  minimizedByButton_ = 0;
  SetZoomedLayout(true);
  if (GetWidget()) gtk_widget_grab_focus(GetWidget());
  HideVipChat();
}

void CRidiziDlg::OnRestore() {
  minimizedByButton_ = 0;
  SetZoomedLayout(false);
  HideVipChat();
}

void CRidiziDlg::RestoreToRestoredSize() {
  // A size asked for while still maximized is lost: ask once the window
  // manager reports the restore.
  restoreSizePending_ = IsZoomed();
  SendMessage(platform::WM_SYSCOMMAND, platform::SC_RESTORE, 0);
  if (!restoreSizePending_) SetWindowSize(kRestoredWidth, kRestoredHeight);
}

void CRidiziDlg::OnMinimize() {
  HideVipChat();
  gameView_.SetFocus();
  minimizedByButton_ = 1;
  SendMessage(platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
}

void CRidiziDlg::OnTitleDoubleClick() {
  gameView_.SetFocus();
  const bool maximize = !IsZoomed();
  if (maximize) RememberRestoredPlace();
  SetZoomedLayout(maximize);
}

void CRidiziDlg::OnTitleButtonDown(LPARAM point) {
  HideVipChat();
  // A zoomed window stays where it is; a restored one follows the pointer.
  if (!IsZoomed()) WindowProc(platform::WM_NCLBUTTONDOWN, platform::HTCAPTION, point);
}

LRESULT CRidiziDlg::OnSysCommand(WPARAM wParam, LPARAM lParam) {
  const unsigned command = static_cast<unsigned>(wParam & 0xFFF0u);
  if (command == platform::SC_CLOSE) QuitPrompt(false);
  if (command == platform::SC_RESTORE && maximized_) SetTimer(kTimerFitAfterRestore, 10);
  return DefWindowProc(platform::WM_SYSCOMMAND, wParam, lParam);
}

// --- Timers and VIP notice ---------------------------------------------------

// A view's first paint waits, up to half a second, for its web process to
// deliver a frame; while that process is busy with the game page the window
// stalls, and the page's load stalls with it. So the game view stays unmapped
// while its first page loads, and shows once the load has finished (or after
// a while, whatever the page does).
void CRidiziDlg::LoadFirstGamePage(const std::string& address) {
  GtkWidget* view = gameView_.GetWidget();
  if (!view) return;
  gtk_widget_set_child_visible(view, FALSE);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnFirstGamePageLoad), this);
  SetTimer(kTimerGamePage, kGamePageFallbackMs);
  gameView_.Navigate(address);
}

void CRidiziDlg::OnFirstGamePageLoad(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&OnFirstGamePageLoad), self);
  static_cast<CRidiziDlg*>(self)->SetTimer(kTimerGamePage, 1);
}

void CRidiziDlg::OnTimer(unsigned id) {
  switch (id) {
    case kTimerGamePage:
      KillTimer(kTimerGamePage);
      if (gameView_.GetWidget()) gtk_widget_set_child_visible(gameView_.GetWidget(), TRUE);
      break;
    case kTimerFitAfterRestore:
      FitToWorkArea();
      KillTimer(kTimerFitAfterRestore);
      break;
    case kTimerFlashOn:
      if (noticeButton_.HasWidget()) {
        noticeButton_.SetHighlight(1);
        noticeButton_.Invalidate();
      } else {
        KillTimer(kTimerFlashOn);
      }
      SetTimer(kTimerFlashOff, 200);
      if (--flashCountdown_ <= 0) KillTimer(kTimerFlashOn);
      break;
    case kTimerStripNotice:
      ClearStripNotice();
      break;
    case kTimerFlashOff:
      KillTimer(kTimerFlashOff);
      if (noticeButton_.HasWidget()) {
        noticeButton_.SetHighlight(0);
        noticeButton_.Invalidate();
      }
      break;
  }
}

std::optional<Rect> CRidiziDlg::NoticeButtonScreenRect() const {
  if (!noticeButton_.HasWidget()) return std::nullopt;
  const Rect window = GetWindowRect();
  const Rect& button = noticeButton_.GetRect();
  return Rect::FromSize(window.left + button.left, window.top + button.top, button.Width(), button.Height());
}

void CRidiziDlg::OnServiceAddressReady() {
  if (vipChat_) return;  // one chat window per main window
  vipChat_ = vipChatFactory_(
      this, [this] { return NoticeButtonScreenRect(); }, serviceAddress_->address);
  ApplySound();
}

void CRidiziDlg::OnVipAgentJoined() {
  // The chat window that sent this keeps the name; a message carries no text.
  vipAgentName_ = vipChat_ ? vipChat_->AgentName() : std::string();
  if (noticeButton_.HasWidget()) {
    // A second agent: the button is there already, only its texts change.
    noticeButton_.SetText(vipAgentName_);
    noticeButton_.SetToolTipText(vipAgentName_, true);
    noticeButton_.Invalidate();
    return;
  }
  noticeButton_.SetImages(ui::LoadPngImage(333), ui::LoadPngImage(319), ui::LoadPngImage(319));
  noticeButton_.SetTextOffsets(-10, 4);
  noticeButton_.SetText(vipAgentName_);
  noticeButton_.Create(this, Rect{}, 0);
  noticeButton_.SetToolTipText(vipAgentName_, true);
  noticeButton_.ShowWindow(true);
  LayoutChrome(GetClientRect().Width());
}

void CRidiziDlg::OnVipNewMessage() {
  if (!noticeButton_.HasWidget()) return;
  flashCountdown_ = 5;
  KillTimer(kTimerFlashOn);
  KillTimer(kTimerFlashOff);
  SetTimer(kTimerFlashOn, 500);
}

void CRidiziDlg::OnVipNoticeClicked() {
  if (!vipChat_) return;
  vipChat_->ShowBelowNoticeButton();
  KillTimer(kTimerFlashOn);
  KillTimer(kTimerFlashOff);
  if (noticeButton_.HasWidget()) {
    noticeButton_.SetHighlight(0);
    noticeButton_.Invalidate();
  }
}

}  // namespace gamewnd
