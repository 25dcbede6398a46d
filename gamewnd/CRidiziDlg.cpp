#include "gamewnd/CRidiziDlg.h"

#include <ctime>

#include "browser/BrowserSession.h"
#include "core/FileOps.h"
#include "core/LauncherProtocol.h"
#include "core/Log.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "gamewnd/CacheCleaner.h"
#include "gamewnd/LoginHandOver.h"
#include "gamewnd/ScreenshotFile.h"
#include "gamewnd/ServiceAddress.h"
#include "platform/Screen.h"
#include "platform/WindowMessages.h"
#include "ui/CCustomMessageBox.h"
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

}  // namespace

// --- The tables ----------------------------------------------------------------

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
    {IDC_MAXIMIZE, 220, 213, 228, nullptr, 57, 28, 26, [](CRidiziDlg& d) { d.modes_.Maximize(); }},
    {IDC_RESTORE, 221, 217, 229, nullptr, 57, 28, 26, [](CRidiziDlg& d) { d.modes_.Restore(); }},
    {IDC_MINIMIZE, 209, 210, 230, nullptr, 86, 28, 26, [](CRidiziDlg& d) { d.modes_.Minimize(); }},
    {IDC_FULLSCREEN, 224, 214, 234, "全屏/取消全屏（快捷键F11）", 161, 59, 24,
     [](CRidiziDlg& d) { d.modes_.FullScreenFromButton(); }},
    {IDC_BOSSKEY, 223, 215, 233, "老板键（快捷键F10）", 263, 97, 24,
     [](CRidiziDlg& d) { d.modes_.HideForBoss(); }},
    {IDC_CLEARCACHE, 252, 253, 261, "清除缓存", 346, 78, 24, [](CRidiziDlg& d) { d.ClearCache(); }},
    {IDC_REFRESH, 226, 219, 236, "刷新", 429, 78, 24,
     [](CRidiziDlg& d) {
       d.HideVipChat();
       d.Refresh();
     }},
    {IDC_SERVER, 211, 212, 231, "选择新的服务器", 493, 59, 24, [](CRidiziDlg& d) { d.ChooseServer(); }},
};

// The window's messages, each to the part that answers it; all answer 0 but
// the system commands, which the window handles apart.
struct CRidiziDlg::MessageRow {
  unsigned message;
  void (*handle)(CRidiziDlg&, WPARAM, LPARAM);
};

const CRidiziDlg::MessageRow CRidiziDlg::kMessages[] = {
    {platform::WM_LBUTTONDBLCLK, [](CRidiziDlg& d, WPARAM, LPARAM) { d.modes_.OnTitleDoubleClick(); }},
    {platform::WM_LBUTTONDOWN,
     [](CRidiziDlg& d, WPARAM, LPARAM point) { d.modes_.OnTitleButtonDown(point); }},
    {platform::WM_TIMER, [](CRidiziDlg& d, WPARAM id, LPARAM) { d.OnTimer(static_cast<unsigned>(id)); }},
    {platform::WM_HOTKEY, [](CRidiziDlg& d, WPARAM id, LPARAM) { d.OnHotKey(static_cast<int>(id)); }},
    {platform::WM_SIZE, [](CRidiziDlg& d, WPARAM kind, LPARAM) { d.modes_.OnSize(kind); }},
    {platform::WM_ACTIVATE, [](CRidiziDlg& d, WPARAM state, LPARAM) { d.OnActivate(state); }},
    {WM_TRAY_NOTIFY, [](CRidiziDlg& d, WPARAM, LPARAM mouse) { d.OnTrayNotify(mouse); }},
    {WM_PEER_REGISTER,
     [](CRidiziDlg& d, WPARAM peer, LPARAM) { d.modes_.SetPeerWindow(static_cast<unsigned long>(peer)); }},
    {WM_LHS_BUTTON_CLICKED, [](CRidiziDlg& d, WPARAM, LPARAM) { d.vip_.OnClicked(); }},
    {WM_HIDE_VIP_CHAT, [](CRidiziDlg& d, WPARAM, LPARAM) { d.HideVipChat(); }},
    {WM_SERVICE_ADDRESS_READY,
     [](CRidiziDlg& d, WPARAM, LPARAM) {
       d.vip_.OnAddressReady(d.tray_.Muted(!d.GetWidget() || d.IsWindowVisible()));
     }},
    {WM_VIP_AGENT_JOINED, [](CRidiziDlg& d, WPARAM, LPARAM) { d.vip_.OnAgentJoined(); }},
    {WM_VIP_NEW_MESSAGE, [](CRidiziDlg& d, WPARAM, LPARAM) { d.vip_.OnNewMessage(); }},
};

// Commands besides the chrome buttons': the dialog's own, the tray menu's and
// the cleaner's report.
struct CRidiziDlg::CommandRow {
  unsigned id;
  void (*run)(CRidiziDlg&);
};

const CRidiziDlg::CommandRow CRidiziDlg::kCommands[] = {
    // Esc and the system close never end the window; Esc leaves full screen.
    {platform::IDCANCEL, [](CRidiziDlg& d) { d.modes_.LeaveFullScreen(); }},
    // Enter in the game view must never end the window.
    {platform::IDOK, [](CRidiziDlg&) {}},
    {ID_TRAY_QUIT, [](CRidiziDlg& d) { d.QuitPrompt(true); }},
    {ID_TRAY_CLEARCACHE, [](CRidiziDlg& d) { d.ClearCache(); }},
    {ID_TRAY_TOGGLE, [](CRidiziDlg& d) { d.modes_.ToggleVisible(); }},
    {ID_TRAY_MUTE, [](CRidiziDlg& d) { d.ToggleSoundOff(); }},
    {ID_CACHE_CLEANED, [](CRidiziDlg& d) { d.OnCacheCleaned(); }},
};

// The keys: where each one's text comes from, where it acts and what it
// does. A global key is grabbed from the X server and acts whichever program
// is active; a window key acts only in the launcher's own windows (this one
// and the VIP chat) and otherwise stays with the other programs. A text that
// is missing, names no key or whose key is held elsewhere registers nothing,
// and the launcher log says so.
struct CRidiziDlg::HotKeyRow {
  enum Kind {
    kGlobal,
    kWindow,
    // Global; where that fails, a window key (with `fixedText` when the
    // setting is empty), so that the player is never left without it.
    kGlobalElseWindow,
  };
  int id;
  const char* name;       // the setting in [Setting] that holds the text
  const char* fixedText;  // or, where not null, the text itself (the fallback for kGlobalElseWindow)
  Kind kind;
  void (*action)(CRidiziDlg&);
};

const CRidiziDlg::HotKeyRow CRidiziDlg::kHotKeys[] = {
    {kHotKeyBoss, "screentoggle", nullptr, HotKeyRow::kGlobal,
     [](CRidiziDlg& d) { d.modes_.OnBossHotKey(); }},
    {kHotKeyFullScreen, "fullscreen", "F11", HotKeyRow::kGlobalElseWindow,
     [](CRidiziDlg& d) { d.modes_.ToggleFullScreenFromHotKey(); }},
    {kHotKeyScreenshot, "screenshots", nullptr, HotKeyRow::kWindow,
     [](CRidiziDlg& d) { d.TakeScreenshot(); }},
    {kHotKeyRefresh, "refresh", "F5", HotKeyRow::kWindow, [](CRidiziDlg& d) { d.Refresh(); }},
};

// --- Life ------------------------------------------------------------------------

CRidiziDlg::CRidiziDlg(browser::BrowserSession& session, LoginRunner login, VipChatFactory vipChat)
    : session_(session),
      login_(login ? std::move(login) : LoginRunner([&session](platform::Window* owner) {
        return RunLoginWindow(session, owner);
      })),
      gameView_(session),
      vip_(*this, vipChat ? std::move(vipChat)
                          : VipChatFactory([&session](platform::Window* main, NoticeButtonRect anchor,
                                                      const std::string& page) {
                              return CreateVipChatWindow(session, main, std::move(anchor), page);
                            })) {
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
  tray_.Remove();
}

void CRidiziDlg::BindMessages() {
  auto& m = Messages();
  for (const MessageRow& row : kMessages)
    m.On(row.message, [this, &row](WPARAM w, LPARAM l) -> LRESULT {
      row.handle(*this, w, l);
      return 0;
    });
  m.On(platform::WM_SYSCOMMAND, [this](WPARAM w, LPARAM l) { return OnSysCommand(w, l); });
  m.On(WM_LAUNCHER_WINDOW_KEY, [this](WPARAM keyval, LPARAM state) -> LRESULT {
    return OnWindowKey(static_cast<unsigned>(keyval), static_cast<unsigned>(state)) ? 1 : 0;
  });
  for (const CommandRow& row : kCommands) m.OnCommand(row.id, [this, &row] { row.run(*this); });
  for (const ChromeButton& button : kChromeButtons)
    m.OnCommand(button.id, [this, &button] { button.onClick(*this); });
}

bool CRidiziDlg::OnInitDialog() {
  SetWindowText(app::LoadString(app::IDS_PRODUCT_NAME));
  SetWindowSize(kRestoredWidth, kRestoredHeight);
  // The game view comes first: the login view then joins its web process,
  // which is running when the hand-over comes, and the game page starts
  // loading before the rest of the window is built.
  CreateGameView();
  RunLogin();
  tray_.Add(this);
  SetUpChrome();
  modes_.Start();
  gameView_.SetFocus();
  CreateMask();
  RegisterHotKeys();
  // Other programs reach the window by its X window id; only the messages
  // meant for them are taken from outside.
  externalMessages_ = std::make_unique<platform::LauncherMessages>(this, kFromOtherPrograms);
  FollowWindowState();
  vip_.StartAddressWorker(handOverKey_);
  return true;
}

void CRidiziDlg::CreateGameView() {
  gameView_.Create("MyWebBrowser", Rect{0, kTitleHeight, kRestoredWidth, kRestoredHeight},
                   GTK_WIDGET(GetClientLayout()), IDC_GAMEVIEW);
  // An empty page starts the web process and its page for this view while the
  // window is built and the player logs in.
  if (gameView_.GetWebView()) webkit_web_view_load_uri(gameView_.GetWebView(), "about:blank");
  gameView_.SetCrashPrompt(
      [this] { return ShowPrompt(ui::kReloadCaption, ui::ReloadQuestion("游戏页面")) == platform::IDOK; });
}

void CRidiziDlg::RunLogin() {
  const std::string handOver = login_(this);
  handOverKey_ = ExtractHandOverKey(handOver);
  tray_.LoadSoundSetting();
  ApplySound();
  // The boss key hides the window: silent until it shows again.
  g_signal_connect_swapped(GetWidget(), "notify::visible",
                           G_CALLBACK(+[](CRidiziDlg* self) { self->ApplySound(); }), this);
  // The game view may show the game's site, whichever host the login page
  // handed over.
  session_.SiteHosts().AllowHostOf(handOver);
  if (!handOver.empty()) LoadFirstGamePage(handOver);
}

void CRidiziDlg::CreateMask() {
  mask_ = std::make_unique<ui::CMenbanDlg>(this);
  if (mask_->Create()) mask_->ShowWindow(false);
}

void CRidiziDlg::RegisterHotKeys() {
  hotKeys_ = std::make_unique<LauncherHotKeys>(*this);
  for (const HotKeyRow& key : kHotKeys) {
    const bool fromSetting = !key.fixedText || key.kind == HotKeyRow::kGlobalElseWindow;
    const std::string text = fromSetting ? app::ReadSetting("Setting", key.name, "") : key.fixedText;
    const HotKeyResult result = key.kind == HotKeyRow::kWindow ? hotKeys_->RegisterWindowKey(key.id, text)
                                                               : hotKeys_->Register(key.id, text);
    if (result == HotKeyResult::kRegistered) continue;
    app::WriteLog(HotKeyFailureLine(key.name, text, result));
    if (key.kind != HotKeyRow::kGlobalElseWindow) continue;
    const std::string windowText = text.empty() ? key.fixedText : text;
    if (hotKeys_->RegisterWindowKey(key.id, windowText) == HotKeyResult::kRegistered)
      app::WriteLog(std::string("Hotkey ") + key.name + "=" + windowText +
                    " works in the launcher's windows only");
  }
}

void CRidiziDlg::OnHotKey(int id) {
  for (const HotKeyRow& key : kHotKeys)
    if (key.id == id) key.action(*this);
}

bool CRidiziDlg::OnWindowKey(unsigned keyval, unsigned state) {
  // Esc leaves full screen, whatever became of the full-screen key.
  if (keyval == GDK_KEY_Escape && modes_.IsFullScreen()) {
    modes_.LeaveFullScreen();
    return true;
  }
  const int id = hotKeys_ ? hotKeys_->MatchWindowKey(keyval, state) : 0;
  if (id == 0) return false;
  OnHotKey(id);
  return true;
}

bool CRidiziDlg::PreTranslateKey(const GdkEventKey& event) {
  return OnWindowKey(event.keyval, event.state);
}

void CRidiziDlg::FollowWindowState() {
  g_signal_connect(GetWidget(), "window-state-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer self) -> gboolean {
                     static_cast<CRidiziDlg*>(self)->modes_.OnWindowState(*event);
                     return FALSE;
                   }),
                   this);
}

// --- Chrome ------------------------------------------------------------------------

ui::CTouchButton* CRidiziDlg::Button(unsigned id) {
  for (std::size_t i = 0; i < kChromeButtonCount; ++i)
    if (kChromeButtons[i].id == id) return &chromeButtons_[i];
  return nullptr;
}

void CRidiziDlg::SetUpChrome() {
  for (std::size_t i = 0; i < kChromeButtonCount; ++i) {
    const ChromeButton& row = kChromeButtons[i];
    ui::CTouchButton& button = chromeButtons_[i];
    button.Create(this, row.id, true);
    button.SetImages(row.normal, row.hover, row.pressed);
    if (row.toolTip) button.SetToolTipText(row.toolTip, true);
  }
  stripLeft_ = ui::LoadPngImage(203);
  stripMiddle_ = ui::LoadPngImage(172);
  stripRight_ = ui::LoadPngImage(206);
}

void CRidiziDlg::LayoutChrome(int width) {
  for (std::size_t i = 0; i < kChromeButtonCount; ++i) {
    const ChromeButton& row = kChromeButtons[i];
    chromeButtons_[i].SetWindowPos(width - row.fromRight, kChromeTop, row.width, row.height);
  }
  vip_.Layout(width);
}

void CRidiziDlg::ShowMaximizeButton(bool maximizeVisible) {
  Button(IDC_MAXIMIZE)->ShowWindow(maximizeVisible);
  Button(IDC_RESTORE)->ShowWindow(!maximizeVisible);
}

void CRidiziDlg::ShowChromeButtons(bool show) {
  for (ui::CTouchButton& button : chromeButtons_) button.ShowWindow(show);
}

void CRidiziDlg::FullScreenChanged(bool fullScreen) {
  notice_.UpdateBar(fullScreen);
}

void CRidiziDlg::HideVipChat() {
  vip_.HideChat();
}

void CRidiziDlg::OnPaint(cairo_t* cr) {
  if (modes_.IsFullScreen()) return;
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
  notice_.Paint(cr, width);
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
      // Refreshing is the F5 window key's (before the page sees it); a key
      // the page left alone must not reload it a second time.
      return true;
  }
  return false;
}

// --- Messages ------------------------------------------------------------------------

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
      modes_.OnFitAfterRestoreTimer();
      break;
    case kTimerFlashOn:
      vip_.OnFlashOn();
      break;
    case kTimerFlashOff:
      vip_.OnFlashOff();
      break;
    case kTimerStripNotice:
      notice_.Clear(modes_.IsFullScreen());
      break;
  }
}

LRESULT CRidiziDlg::OnSysCommand(WPARAM wParam, LPARAM lParam) {
  const unsigned command = static_cast<unsigned>(wParam & 0xFFF0u);
  if (command == platform::SC_CLOSE) QuitPrompt(false);
  modes_.OnSysCommand(command);
  return DefWindowProc(platform::WM_SYSCOMMAND, wParam, lParam);
}

void CRidiziDlg::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == platform::WM_LBUTTONDOWN) {
    gameView_.SetFocus();
    ShowWindow(true);
    Present();
  } else if (mouseMessage == platform::WM_RBUTTONUP) {
    tray_.PopUpMenuAtPointer();
  }
}

void CRidiziDlg::OnActivate(WPARAM state) {
  if (state != 0 && modes_.IsFullScreen() && !IsIconic()) Invalidate();
}

// --- Actions ---------------------------------------------------------------------

int CRidiziDlg::ShowPrompt(const std::string& caption, const std::string& text) {
  ui::CCustomMessageBox box(this);
  box.SetCaptionAndText(caption, text);
  return box.DoModal();
}

void CRidiziDlg::QuitPrompt(bool fromCommand) {
  if (fromCommand) HideVipChat();
  const std::string text = "是否退出" + app::LoadString(app::IDS_PRODUCT_NAME) + "？";
  if (ShowPrompt("关闭提示", text) != platform::IDOK) return;
  tray_.Remove();
  EndDialog(0);
}

void CRidiziDlg::RestartLauncher() {
  // The new copy shows the login window again; this one goes without its
  // close steps. The tray icon goes first so that no dead icon stays behind.
  platform::SpawnDetached(platform::GetModuleFileName(), {});
  tray_.Remove();
  platform::ExitProcessNow(0);
}

void CRidiziDlg::ChooseServer() {
  HideVipChat();
  if (ShowPrompt("选服", "您是否退出当前服务器，重新选择新服务器？") != platform::IDOK) return;
  RestartLauncher();
}

void CRidiziDlg::Refresh() {
  gameView_.Refresh();
}

void CRidiziDlg::ClearCache() {
  if (mask_ && mask_->HasWindow()) {
    const Rect rect = GetWindowRect();
    mask_->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
    mask_->SetTimer(ui::CMenbanDlg::kAnimationTimer, 200);
    mask_->ShowWindow(true);
  }
  HideVipChat();
  StartCacheCleaner(Ref());
}

void CRidiziDlg::OnCacheCleaned() {
  HideVipChat();
  if (mask_) {
    mask_->KillTimer(ui::CMenbanDlg::kAnimationTimer);
    mask_->ShowWindow(false);
  }
}

// A PNG of the visible game page in the player's pictures folder, and a short
// notice in the strip that names it.
void CRidiziDlg::TakeScreenshot() {
  // Only what the player sees: nothing while the boss key hides the window or
  // it is minimized.
  if (!IsWindowVisible() || IsIconic()) return;
  const std::time_t when = std::time(nullptr);
  gameView_.SnapshotPng([window = Ref(), when](std::string png) {
    const std::string saved = SaveScreenshot(ScreenshotFolder(), when, png);
    if (auto* self = static_cast<CRidiziDlg*>(window.Get()))
      self->notice_.Show(saved.empty() ? "截图保存失败" : "截图已保存：" + platform::FileNameOf(saved),
                         self->modes_.IsFullScreen());
  });
}

void CRidiziDlg::ToggleSoundOff() {
  tray_.ToggleSoundOff();
  ApplySound();
}

void CRidiziDlg::ApplySound() {
  // Hidden by the boss key (not minimized): a hidden game makes no sound.
  const bool mute = tray_.Muted(!GetWidget() || IsWindowVisible());
  gameView_.SetMuted(mute);
  vip_.SetMuted(mute);
}

}  // namespace gamewnd
