#pragma once
// What the main window needs of the VIP chat window, so that the window code
// does not depend on how the chat window is built.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Rect.h"

namespace browser {
class BrowserSession;
}
namespace platform {
class Window;
}

namespace gamewnd {

class VipChatLink {
 public:
  virtual ~VipChatLink() = default;
  virtual void Hide() = 0;
  virtual void ShowBelowNoticeButton() = 0;
  virtual bool IsShown() const = 0;
  // The name of the agent who took the chat, empty until one has. The chat
  // window sends protocol::WM_VIP_AGENT_JOINED once it has a new one.
  virtual std::string AgentName() const = 0;
  // The chat page's sound (WebKit's mute of its view).
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsMuted() const = 0;
};

// Where the chat window is shown: the notice button's rectangle on the
// screen, nothing while the button does not exist.
using NoticeButtonRect = std::function<std::optional<platform::Rect>()>;

// Creates the hidden VIP chat window for `pageAddress`, its page loading at
// once in a view of `session`; null when it could not be made.
std::unique_ptr<VipChatLink> CreateVipChatWindow(browser::BrowserSession& session,
                                                 platform::Window* mainWindow, NoticeButtonRect anchor,
                                                 const std::string& pageAddress);

}  // namespace gamewnd
