#pragma once
// The launcher's main window: a borderless window with a 30-pixel title strip
// of its own drawing and the game page below it. It runs the login window
// while it initialises, shows the hand-over address and hands the rest to
// the parts it owns: the tray icon and sound, the strip's notice, the VIP
// notice and chat, the hotkeys and the window modes. Everything afterwards
// is driven by messages (one table in the .cpp file): chrome buttons, tray,
// hotkeys, timers, the worker, the VIP chat bridge and the cleaner.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "browser/CMyHtmlView.h"
#include "gamewnd/LauncherHotKeys.h"
#include "gamewnd/MainWindowIds.h"
#include "gamewnd/StripNotice.h"
#include "gamewnd/TrayAndSound.h"
#include "gamewnd/VipChatLink.h"
#include "gamewnd/VipNotice.h"
#include "gamewnd/WindowModes.h"
#include "platform/Dialog.h"
#include "platform/LauncherMessages.h"
#include "ui/CMenbanDlg.h"
#include "ui/CTouchButton.h"
#include "ui/Image.h"

namespace gamewnd {

class CRidiziDlg : public platform::Dialog, private WindowModes::Host {
 public:
  // Runs the login window and returns the hand-over address.
  using LoginRunner = std::function<std::string(platform::Window* owner)>;
  using VipChatFactory = VipNotice::ChatFactory;

  // The window's views, and those of the login and chat windows it runs
  // (by default), belong to `session`, which outlives the window.
  explicit CRidiziDlg(browser::BrowserSession& session, LoginRunner login = {}, VipChatFactory vipChat = {});
  ~CRidiziDlg() override;

  // The parts, for tests.
  const std::string& HandOverKey() const { return handOverKey_; }
  // The chrome button with this id; null for any other id.
  ui::CTouchButton* Button(unsigned id);
  browser::CMyHtmlView& GameView() { return gameView_; }
  TrayAndSound& Tray() { return tray_; }
  VipNotice& Vip() { return vip_; }
  const StripNotice& Notice() const { return notice_; }
  const WindowModes& Modes() const { return modes_; }
  ui::CMenbanDlg* Mask() { return mask_.get(); }
  platform::LauncherMessages* ExternalMessages() { return externalMessages_.get(); }

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;
  bool PreTranslateKey(const GdkEventKey& event) override;
  bool OnUnhandledKey(const GdkEventKey& event) override;
  // Shows a confirmation prompt modally; IDOK or another answer.
  virtual int ShowPrompt(const std::string& caption, const std::string& text);
  // Starts a fresh launcher and ends this process at once.
  virtual void RestartLauncher();

 private:
  // The tables of the .cpp file: the strip's buttons, the messages and
  // commands the window answers, and the hotkeys with what they do.
  struct ChromeButton;
  struct MessageRow;
  struct CommandRow;
  struct HotKeyRow;
  static constexpr std::size_t kChromeButtonCount = 9;
  static const ChromeButton kChromeButtons[kChromeButtonCount];
  static const MessageRow kMessages[];
  static const CommandRow kCommands[];
  static const HotKeyRow kHotKeys[];

  void BindMessages();

  // OnInitDialog's steps, in order.
  void CreateGameView();
  void RunLogin();
  void SetUpChrome();
  void CreateMask();
  void RegisterHotKeys();
  void FollowWindowState();

  // WindowModes::Host.
  void LayoutChrome(int width) override;
  void ShowChromeButtons(bool show) override;
  void ShowMaximizeButton(bool maximizeVisible) override;
  void FullScreenChanged(bool fullScreen) override;
  void HideVipChat() override;
  bool VipChatShown() override { return vip_.ChatShown(); }
  void ShowVipChat() override { vip_.ShowChat(); }

  void LoadFirstGamePage(const std::string& address);
  static void OnFirstGamePageLoad(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  void OnTimer(unsigned id);
  platform::LRESULT OnSysCommand(platform::WPARAM wParam, platform::LPARAM lParam);
  void OnHotKey(int id);
  // The window keys, of this window or offered by the chat window.
  bool OnWindowKey(unsigned keyval, unsigned state);
  void OnTrayNotify(platform::LPARAM mouseMessage);
  void OnActivate(platform::WPARAM state);

  // What the buttons, the tray menu and the hotkeys do beyond the modes.
  void QuitPrompt(bool fromCommand);
  void ChooseServer();
  void Refresh();
  void ClearCache();
  void OnCacheCleaned();
  void TakeScreenshot();
  void ToggleSoundOff();
  // Sound: off by the setting, and while the boss key hides the window.
  void ApplySound();

  browser::BrowserSession& session_;
  LoginRunner login_;
  browser::CMyHtmlView gameView_;
  std::array<ui::CTouchButton, kChromeButtonCount> chromeButtons_;  // as kChromeButtons
  std::unique_ptr<ui::Image> stripLeft_, stripMiddle_, stripRight_;
  std::string handOverKey_;
  std::unique_ptr<ui::CMenbanDlg> mask_;
  std::unique_ptr<platform::LauncherMessages> externalMessages_;

  TrayAndSound tray_;
  StripNotice notice_{*this};
  VipNotice vip_;
  WindowModes modes_{*this, gameView_, *this};
  std::unique_ptr<LauncherHotKeys> hotKeys_;
};

}  // namespace gamewnd
