#pragma once
// The VIP chat window: a small borderless window, 440 x 413, that hosts the
// platform's chat page below a 26-pixel title strip. The main window makes it
// hidden as soon as the chat page's address is known, so the page can report
// an agent's name and new messages before the player ever opens it; a click
// on the main window's notice button shows it below that button. Its close
// button only hides it: the page keeps running.
//
//   vipchat::CVipChatDlg chat(&mainWindow, &noticeAnchor);
//   chat.pageAddress = serviceAddress;   // escaped slashes are fine
//   chat.Create();                       // hidden; the page starts loading
//   ...
//   chat.ShowBelowNoticeButton();
#include <memory>
#include <optional>
#include <string>

#include "platform/Dialog.h"
#include "platform/Rect.h"
#include "ui/CTouchButton.h"
#include "ui/Image.h"
#include "vipchat/WebVipChat.h"

namespace vipchat {

// Where the main window's notice button is on the screen.
class INoticeButtonAnchor {
 public:
  virtual ~INoticeButtonAnchor() = default;
  // Nothing while the notice button has no window.
  virtual std::optional<platform::Rect> NoticeButtonScreenRect() const = 0;
};

class CVipChatDlg : public platform::Dialog {
 public:
  static constexpr int kWidth = 440;
  static constexpr int kHeight = 413;
  static constexpr unsigned kCloseButtonId = 1028;
  // The window's title, as window lists show it.
  static constexpr const char* kTitle = "VIP专员";
  // The page's place below the title strip.
  static constexpr platform::Rect kPagePlacement{3, 26, 437, 409};
  // The title strip's text rectangle.
  static constexpr platform::Rect kTitleRect{5, 2, kWidth, 18};

  // `mainWindow` receives the bridge's messages (WM_VIP_AGENT_JOINED,
  // WM_VIP_NEW_MESSAGE) and owns this window; `anchor` tells where to show
  // it. Either may be null. The page's view belongs to `session`, which
  // outlives the window.
  CVipChatDlg(browser::BrowserSession& session, platform::Window* mainWindow,
              const INoticeButtonAnchor* anchor);

  std::string pageAddress;  // set before Create()

  // Builds the window hidden at (0, 0) and starts loading pageAddress.
  bool Create();
  // Moves the window 2 pixels below the notice button, left-aligned with it
  // (to (0, 2) when there is no button), and shows it.
  void ShowBelowNoticeButton();

  WebVipChat* BrowserSite() const { return browserSite_.get(); }
  ui::CTouchButton& CloseButton() { return closeButton_; }
  // The agent's name, as the page gave it; empty until it has.
  std::string AgentName() const;
  // The title strip's text, empty until an agent has given a name.
  std::string TitleText() const;

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;
  int OnNcHitTest(int x, int y) override;
  // Enter and Escape belong to the page: they never close the window.
  void OnOK() override {}
  void OnCancel() override {}
  // The main window's window keys (refresh, screenshot) work here too.
  bool PreTranslateKey(const GdkEventKey& event) override;

 private:
  bool PointOnChild(int x, int y) const;

  platform::Window* mainWindow_;
  const INoticeButtonAnchor* anchor_;
  browser::BrowserSession& session_;
  std::unique_ptr<WebVipChat> browserSite_;
  ui::CTouchButton closeButton_;
  std::unique_ptr<ui::Image> background_;
};

}  // namespace vipchat
