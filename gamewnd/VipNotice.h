#pragma once
// The VIP notice in the main window's title strip and the chat window behind
// it. The service address is resolved on a worker; once it is there the chat
// window is made, hidden, and the notice button appears when an agent takes
// the chat (protocol::WM_VIP_AGENT_JOINED). A new message flashes the button
// five times; a click shows the chat below it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gamewnd/VipChatLink.h"
#include "platform/Rect.h"
#include "ui/CLhsButton.h"

namespace platform {
class Window;
}

namespace gamewnd {

class VipNotice {
 public:
  using ChatFactory = std::function<std::unique_ptr<VipChatLink>(
      platform::Window* mainWindow, NoticeButtonRect anchor, const std::string& pageAddress)>;

  // The timers and the button live on `window`.
  VipNotice(platform::Window& window, ChatFactory factory);

  // Resolves the service address for the hand-over key on a worker; the
  // window hears protocol::WM_SERVICE_ADDRESS_READY when it is there.
  void StartAddressWorker(const std::string& handOverKey);
  // The address is there: makes the chat window (once). The chat page's
  // sound follows `muted`.
  void OnAddressReady(bool muted);
  void OnAgentJoined();
  void OnNewMessage();
  void OnClicked();
  // The flash timers' ticks.
  void OnFlashOn();
  void OnFlashOff();

  void HideChat();
  bool ChatShown() const { return chat_ && chat_->IsShown(); }
  void ShowChat() {
    if (chat_) chat_->ShowBelowNoticeButton();
  }
  void SetMuted(bool muted);
  // Places the button for a client area `clientWidth` wide (if it exists).
  void Layout(int clientWidth);

  // The button's rectangle on the screen, which the chat window shows itself
  // below; nothing while there is no button.
  std::optional<platform::Rect> ButtonScreenRect() const;
  // The name of the agent who took the chat, as the chat window keeps it.
  std::string AgentName() const { return chat_ ? chat_->AgentName() : std::string(); }
  ui::CLhsButton& Button() { return button_; }
  VipChatLink* Chat() { return chat_.get(); }
  int FlashCountdown() const { return flashCountdown_; }

 private:
  struct AddressBox {
    std::string address;
  };
  void StopFlashing();

  platform::Window& window_;
  ChatFactory factory_;
  ui::CLhsButton button_;
  std::unique_ptr<VipChatLink> chat_;
  std::shared_ptr<AddressBox> address_ = std::make_shared<AddressBox>();
  int flashCountdown_ = 0;
};

}  // namespace gamewnd
