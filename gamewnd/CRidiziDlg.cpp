#include "gamewnd/CRidiziDlg.h"

#include "core/Process.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "gamewnd/CacheCleaner.h"
#include "gamewnd/LoginHandOver.h"
#include "gamewnd/ServiceAddress.h"
#include "hotkey/CHotKeyTable.h"
#include "platform/InputFocus.h"
#include "platform/Screen.h"
#include "platform/UiThread.h"
#include "platform/WindowMessages.h"
#include "ui/CCustomMessageBox.h"
#include "ui/LoadPngImage.h"

namespace gamewnd {
namespace {

using platform::LPARAM;
using platform::LRESULT;
using platform::Rect;
using platform::WPARAM;
using namespace protocol;

struct ChromeSpec {
  unsigned id;
  unsigned normal, hover, pressed;
  const char* toolTip;
};

// Images and tooltips of the chrome buttons; normal and pressed look alike.
constexpr ChromeSpec kChrome[] = {
    {IDC_CLOSE, 207, 208, 227, nullptr},
    {IDC_MAXIMIZE, 220, 213, 228, nullptr},
    {IDC_RESTORE, 221, 217, 229, nullptr},
    {IDC_MINIMIZE, 209, 210, 230, nullptr},
    {IDC_SERVER, 211, 212, 231, "选择新的服务器"},
    {IDC_BOSSKEY, 223, 215, 233, "老板键（快捷键F10）"},
    {IDC_FULLSCREEN, 224, 214, 234, "全屏/取消全屏（快捷键F11）"},
    {IDC_REFRESH, 226, 219, 236, "刷新"},
    {IDC_CLEARCACHE, 252, 253, 261, "清除缓存"},
};

struct PlaceSpec {
  unsigned id;
  int fromRight;  // x = client width - fromRight
  int width, height;
};

constexpr PlaceSpec kLayout[] = {
    {IDC_CLOSE, 28, 28, 26},       {IDC_MAXIMIZE, 57, 28, 26},    {IDC_RESTORE, 57, 28, 26},
    {IDC_MINIMIZE, 86, 28, 26},    {IDC_FULLSCREEN, 161, 59, 24}, {IDC_BOSSKEY, 263, 97, 24},
    {IDC_CLEARCACHE, 346, 78, 24}, {IDC_REFRESH, 429, 78, 24},    {IDC_SERVER, 493, 59, 24},
};
constexpr int kChromeTop = 3;
constexpr int kNoticeFromRight = 702;
constexpr int kNoticeWidth = 180;
constexpr int kNoticeHeight = 24;

// The nine buttons that full screen hides and brings back.
constexpr unsigned kChromeButtons[] = {IDC_CLOSE,   IDC_MAXIMIZE,   IDC_RESTORE, IDC_MINIMIZE,  IDC_SERVER,
                                       IDC_BOSSKEY, IDC_FULLSCREEN, IDC_REFRESH, IDC_CLEARCACHE};

}  // namespace

CRidiziDlg::CRidiziDlg(LoginRunner login, VipChatFactory vipChat)
    : login_(login ? std::move(login) : LoginRunner(RunLoginWindow)),
      vipChatFactory_(vipChat ? std::move(vipChat) : VipChatFactory(CreateVipChatWindow)) {
  auto& t = Template();
  t.kind = platform::WindowKind::Toplevel;
  t.decorated = false;
  t.width = kRestoredWidth;
  t.height = kRestoredHeight;
  t.title = app::LoadString(app::IDS_PRODUCT_NAME);
  BindMessages();
}

CRidiziDlg::~CRidiziDlg() {
  hotKeys_.reset();
  externalMessages_.reset();
  if (mask_) mask_->DestroyWindow();
  trayIcon_.Remove();
}

ui::CTouchButton* CRidiziDlg::Button(unsigned id) {
  switch (id) {
    case IDC_CLOSE:
      return &closeButton_;
    case IDC_MAXIMIZE:
      return &maximizeButton_;
    case IDC_RESTORE:
      return &restoreButton_;
    case IDC_SPARE_A:
      return &spareButtonA_;
    case IDC_MINIMIZE:
      return &minimizeButton_;
    case IDC_SERVER:
      return &serverButton_;
    case IDC_BOSSKEY:
      return &bossKeyButton_;
    case IDC_FULLSCREEN:
      return &fullScreenButton_;
    case IDC_SPARE_B:
      return &spareButtonB_;
    case IDC_REFRESH:
      return &refreshButton_;
    case IDC_CLEARCACHE:
      return &clearCacheButton_;
  }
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
  command(IDC_MAXIMIZE, [this] { OnMaximize(); });
  command(IDC_RESTORE, [this] { OnRestore(); });
  command(IDC_MINIMIZE, [this] { OnMinimize(); });
  command(IDC_FULLSCREEN, [this] { FullScreenOnFromButton(); });
  command(IDC_BOSSKEY, [this] { BossKeyButton(); });
  command(IDC_CLEARCACHE, [this] { ClearCache(); });
  command(IDC_SERVER, [this] { ChooseServer(); });
  command(IDC_CLOSE, [this] { QuitPrompt(true); });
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
  command(ID_ACCEL_F5, [] {});
  command(IDC_REFRESH, [this] {
    HideVipChat();
    gameView_.Refresh();
  });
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

  const std::string handOver = login_(this);
  handOverKey_ = ExtractHandOverKey(handOver);

  AddTrayIcon();
  SetUpChrome();
  stripLeft_ = ui::LoadPngImage(203);
  stripMiddle_ = ui::LoadPngImage(172);
  stripRight_ = ui::LoadPngImage(206);

  gameView_.Create("MyWebBrowser", Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight},
                   GTK_WIDGET(GetClientLayout()), IDC_GAMEVIEW);
  if (!handOver.empty()) gameView_.Navigate(handOver);

  CenterWindow();
  restoredOrigin_ = {GetWindowRect().left, GetWindowRect().top};
  SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
  maximized_ = true;
  FitToWorkArea();
  LayoutChrome(platform::GetWorkArea().Width());
  ShowMaximizeButton(false);
  Invalidate();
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
  for (unsigned id : {IDC_MAXIMIZE, IDC_RESTORE, IDC_CLOSE, IDC_MINIMIZE, IDC_SERVER, IDC_SPARE_A,
                      IDC_BOSSKEY, IDC_FULLSCREEN, IDC_SPARE_B, IDC_REFRESH, IDC_CLEARCACHE}) {
    Button(id)->Create(this, id, true);
  }
  for (const auto& spec : kChrome) {
    auto* button = Button(spec.id);
    button->SetImages(spec.normal, spec.hover, spec.pressed);
    if (spec.toolTip) button->SetToolTipText(spec.toolTip, true);
  }
  spareButtonA_.ShowWindow(false);
  spareButtonB_.ShowWindow(false);
}

void CRidiziDlg::LayoutChrome(int width) {
  for (const auto& place : kLayout)
    Button(place.id)->SetWindowPos(width - place.fromRight, kChromeTop, place.width, place.height);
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
  maximizeButton_.ShowWindow(maximizeVisible);
  restoreButton_.ShowWindow(!maximizeVisible);
}

void CRidiziDlg::ShowChromeButtons(bool show) {
  for (unsigned id : kChromeButtons) Button(id)->ShowWindow(show);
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
      WindowProc(platform::WM_COMMAND, platform::MakeWParam(ID_ACCEL_F5, 0), 0);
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

void CRidiziDlg::OnMaximize() {
  RememberRestoredPlace();
  SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
  minimizedByButton_ = 0;
  maximized_ = true;
  LayoutChrome(platform::GetWorkArea().Width());
  ShowMaximizeButton(false);
  FitToWorkArea();
  if (GetWidget()) gtk_widget_grab_focus(GetWidget());
  Invalidate();
  HideVipChat();
}

void CRidiziDlg::OnRestore() {
  minimizedByButton_ = 0;
  maximized_ = false;
  RestoreToRestoredSize();
  LayoutChrome(kRestoredWidth);
  HideVipChat();
  gameView_.MoveWindow(Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight});
  ShowMaximizeButton(true);
  InvalidateRect(Rect{0, 0, kRestoredWidth, kRestoredHeight});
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
  if (IsZoomed()) {
    maximized_ = false;
    RestoreToRestoredSize();
    LayoutChrome(kRestoredWidth);
    gameView_.MoveWindow(Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight});
    ShowMaximizeButton(true);
    InvalidateRect(Rect{0, 0, kRestoredWidth, kRestoredHeight});
  } else {
    RememberRestoredPlace();
    SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
    maximized_ = true;
    Invalidate();
    FitToWorkArea();
    LayoutChrome(platform::GetWorkArea().Width());
    ShowMaximizeButton(false);
    Invalidate();
  }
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

void CRidiziDlg::OnTimer(unsigned id) {
  switch (id) {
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
