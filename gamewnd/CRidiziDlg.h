#pragma once
// The launcher's main window: a borderless window with a 30-pixel title strip
// of its own drawing and the game page below it. It runs the login window
// while it initialises, shows the hand-over address, puts its icon into the
// tray, registers the hotkeys and resolves the VIP service address in the
// background. Everything afterwards is driven by messages: chrome buttons,
// tray, hotkeys, timers, the worker, the VIP chat bridge and the cleaner.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/CMyHtmlView.h"
#include "gamewnd/VipChatLink.h"
#include "platform/Dialog.h"
#include "platform/GlobalHotKeys.h"
#include "platform/LauncherMessages.h"
#include "platform/TrayIcon.h"
#include "ui/CLhsButton.h"
#include "ui/CMenbanDlg.h"
#include "ui/CNoticeBar.h"
#include "ui/CTouchButton.h"
#include "ui/Image.h"

namespace gamewnd {

// Controls: the chrome buttons of the title strip and the game page.
inline constexpr unsigned IDC_CLOSE = 1001;
inline constexpr unsigned IDC_RESTORE = 1004;
inline constexpr unsigned IDC_MINIMIZE = 1005;
inline constexpr unsigned IDC_FULLSCREEN = 1006;
inline constexpr unsigned IDC_BOSSKEY = 1007;
inline constexpr unsigned IDC_SERVER = 1009;
inline constexpr unsigned IDC_MAXIMIZE = 1010;
inline constexpr unsigned IDC_REFRESH = 1023;
inline constexpr unsigned IDC_CLEARCACHE = 1032;
inline constexpr unsigned IDC_GAMEVIEW = 10000;
// Timers.
inline constexpr unsigned kTimerFitAfterRestore = 102;
inline constexpr unsigned kTimerFlashOn = 103;
inline constexpr unsigned kTimerFlashOff = 104;
inline constexpr unsigned kTimerGamePage = 105;
inline constexpr unsigned kTimerStripNotice = 106;
// Hotkeys.
inline constexpr int kHotKeyRefresh = 1;
inline constexpr int kHotKeyBoss = 2;
inline constexpr int kHotKeyFullScreen = 3;
inline constexpr int kHotKeyScreenshot = 4;

inline constexpr int kRestoredWidth = 1000;
inline constexpr int kRestoredHeight = 700;
inline constexpr int kTitleHeight = 30;

class CRidiziDlg : public platform::Dialog {
 public:
  // Runs the login window and returns the hand-over address.
  using LoginRunner = std::function<std::string(platform::Window* owner)>;
  using VipChatFactory = std::function<std::unique_ptr<VipChatLink>(
      platform::Window* mainWindow, NoticeButtonRect anchor, const std::string& pageAddress)>;

  // The window's views, and those of the login and chat windows it runs
  // (by default), belong to `session`, which outlives the window.
  explicit CRidiziDlg(browser::BrowserSession& session, LoginRunner login = {}, VipChatFactory vipChat = {});
  ~CRidiziDlg() override;

  // The notice button's rectangle on the screen, which the chat window
  // shows itself below; nothing while there is no notice button.
  std::optional<platform::Rect> NoticeButtonScreenRect() const;

  // State, for the tray, the hotkeys and tests.
  bool IsFullScreen() const { return fullScreen_; }
  bool IsMaximizedLayout() const { return maximized_; }
  int MinimizedByButton() const { return minimizedByButton_; }
  const std::string& HandOverKey() const { return handOverKey_; }
  const std::string& VipAgentName() const { return vipAgentName_; }
  int FlashCountdown() const { return flashCountdown_; }
  // The short notice shown in the title strip (a saved screenshot); empty
  // when none shows.
  const std::string& StripNotice() const { return stripNotice_; }
  // The bar that shows the notice in full screen, where the strip is
  // covered; null until the first such notice.
  const ui::CNoticeBar* NoticeBar() const { return noticeBar_.get(); }
  // Whether the player turned the sound off (the setting "soundoff").
  bool IsSoundOff() const { return soundOff_; }
  unsigned long PeerWindow() const { return peerWindow_; }
  bool IsTrayIconAdded() const { return trayIconAdded_; }
  // The chrome button with this id; null for any other id.
  ui::CTouchButton* Button(unsigned id);
  ui::CLhsButton& NoticeButton() { return noticeButton_; }
  browser::CMyHtmlView& GameView() { return gameView_; }
  platform::TrayIcon& Tray() { return trayIcon_; }
  ui::CMenbanDlg* Mask() { return mask_.get(); }
  VipChatLink* VipChat() { return vipChat_.get(); }
  platform::LauncherMessages* ExternalMessages() { return externalMessages_.get(); }

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;
  bool OnUnhandledKey(const GdkEventKey& event) override;
  // Shows a confirmation prompt modally; IDOK or another answer.
  virtual int ShowPrompt(const std::string& caption, const std::string& text);
  // Starts a fresh launcher and ends this process at once.
  virtual void RestartLauncher();

 private:
  struct ServiceAddressBox {
    std::string address;
  };
  // One chrome button: id, images, tooltip, place and what a click does
  // (defined with the table in the .cpp file).
  struct ChromeButton;
  static constexpr std::size_t kChromeButtonCount = 9;
  static const ChromeButton kChromeButtons[kChromeButtonCount];

  void BindMessages();
  void SetUpChrome();
  void LayoutChrome(int width);
  void FitToWorkArea();
  void LoadFirstGamePage(const std::string& address);
  static void OnFirstGamePageLoad(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  void ShowMaximizeButton(bool maximizeVisible);
  void ShowChromeButtons(bool show);
  void HideVipChat();

  // Maximized (fitted to the work area) or restored (1000 x 700) layout: the
  // window manager's state, the game page, the chrome and the buttons.
  void SetZoomedLayout(bool maximized);
  void OnMaximize();
  void OnRestore();
  void RestoreToRestoredSize();
  void RememberRestoredPlace();
  void OnMinimize();
  void OnTitleDoubleClick();
  void OnTitleButtonDown(platform::LPARAM point);
  void OnTimer(unsigned id);
  platform::LRESULT OnSysCommand(platform::WPARAM wParam, platform::LPARAM lParam);

  // Tray, prompts, window modes.
  void AddTrayIcon();
  void OnTrayNotify(platform::LPARAM mouseMessage);
  void QuitPrompt(bool fromCommand);
  void ChooseServer();
  void BossKeyButton();
  void ToggleVisible();
  void OnBossHotKey();
  void FullScreenOnFromButton();
  void FullScreenOn();
  void FullScreenOff();
  void OnCancelCommand();
  void OnActivate(platform::WPARAM state);
  void Refresh();
  void ClearCache();
  void OnCacheCleaned();
  void RegisterHotKeys();
  void OnHotKey(int id);

  // Sound: off by the setting, and while the boss key hides the window.
  void ApplySound();
  void ToggleSoundOff();
  std::vector<platform::PopupMenuItem> TrayMenu() const;

  // Screenshot and the title strip's notice.
  void TakeScreenshot();
  void ShowStripNotice(const std::string& text);
  void ClearStripNotice();
  void UpdateNoticeBar();

  // VIP chat.
  void OnServiceAddressReady();
  void OnVipAgentJoined();
  void OnVipNewMessage();
  void OnVipNoticeClicked();

  void StartServiceAddressWorker();

  browser::BrowserSession& session_;
  LoginRunner login_;
  VipChatFactory vipChatFactory_;

  browser::CMyHtmlView gameView_;
  std::array<ui::CTouchButton, kChromeButtonCount> chromeButtons_;  // as kChromeButtons
  bool fullScreen_ = false;
  bool maximized_ = false;
  platform::TrayIcon trayIcon_;
  bool trayIconAdded_ = false;
  std::unique_ptr<ui::CMenbanDlg> mask_;
  std::unique_ptr<ui::CNoticeBar> noticeBar_;
  unsigned long peerWindow_ = 0;
  ui::CLhsButton noticeButton_;
  std::string vipAgentName_;
  std::unique_ptr<VipChatLink> vipChat_;
  std::shared_ptr<ServiceAddressBox> serviceAddress_ = std::make_shared<ServiceAddressBox>();
  int flashCountdown_ = 0;
  std::string handOverKey_;
  std::unique_ptr<ui::Image> stripLeft_, stripMiddle_, stripRight_;
  int minimizedByButton_ = 0;
  std::string stripNotice_;
  bool soundOff_ = false;
  std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
  std::unique_ptr<platform::LauncherMessages> externalMessages_;
  bool restoreSizePending_ = false;
  std::pair<int, int> restoredOrigin_;  // where the restored window stands
};

}  // namespace gamewnd
