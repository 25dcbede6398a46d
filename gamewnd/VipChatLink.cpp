/*
 * Adapts a vipchat::CVipChatDlg to the VipChatLink interface. Anchor wraps the notice-button
 * rectangle callback so the dialog can ask where to place itself. ChatWindow owns both objects and
 * forwards the interface calls to the dialog. CreateVipChatWindow creates the dialog, leaves it
 * hidden, and returns null if Create fails.
 */
#include "gamewnd/VipChatLink.h"

#include "vipchat/CVipChatDlg.h"

namespace gamewnd {

namespace {

class Anchor : public vipchat::INoticeButtonAnchor {
 public:
  explicit Anchor(NoticeButtonRect rect) : rect_(std::move(rect)) {}
  std::optional<platform::Rect> NoticeButtonScreenRect() const override { return rect_(); }

 private:
  NoticeButtonRect rect_;
};

class ChatWindow : public VipChatLink {
 public:
  ChatWindow(browser::BrowserSession& session, platform::Window* mainWindow, NoticeButtonRect rect)
      : anchor_(std::move(rect)), dialog_(session, mainWindow, &anchor_) {}
  bool Create(const std::string& pageAddress) {
    dialog_.pageAddress = pageAddress;
    if (!dialog_.Create()) return false;
    dialog_.ShowWindow(false);
    return true;
  }
  void Hide() override { dialog_.ShowWindow(false); }
  void ShowBelowNoticeButton() override { dialog_.ShowBelowNoticeButton(); }
  bool IsShown() const override { return dialog_.IsWindowVisible(); }
  std::string AgentName() const override { return dialog_.AgentName(); }
  void SetMuted(bool muted) override {
    // The browser site can be absent. Muting then does nothing, and IsMuted reports false.
    if (dialog_.BrowserSite()) dialog_.BrowserSite()->SetMuted(muted);
  }
  bool IsMuted() const override { return dialog_.BrowserSite() && dialog_.BrowserSite()->IsMuted(); }

 private:
  // Declared before dialog_ so that it is constructed first and destroyed last. The dialog is
  // given its address during construction.
  Anchor anchor_;
  vipchat::CVipChatDlg dialog_;
};

}  // namespace

std::unique_ptr<VipChatLink> CreateVipChatWindow(browser::BrowserSession& session,
                                                 platform::Window* mainWindow, NoticeButtonRect anchor,
                                                 const std::string& pageAddress) {
  auto chat = std::make_unique<ChatWindow>(session, mainWindow, std::move(anchor));
  if (!chat->Create(pageAddress)) return nullptr;
  return chat;
}

}  // namespace gamewnd
