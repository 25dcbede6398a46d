/*
 * Runs the VIP notice on the main window. A worker writes the service address into a shared box
 * and posts WM_SERVICE_ADDRESS_READY. OnAddressReady then builds the chat window through the
 * factory, with ButtonScreenRect as its anchor. OnAgentJoined creates the notice button or renames
 * it. OnNewMessage arms the flash timers, and OnFlashOn and OnFlashOff take turns until the
 * countdown runs out; a click shows the chat and stops the flashing.
 */
#include "gamewnd/VipNotice.h"

#include "core/LauncherProtocol.h"
#include "gamewnd/MainWindowIds.h"
#include "gamewnd/ServiceAddress.h"
#include "platform/Window.h"
#include "ui/LoadPngImage.h"

namespace gamewnd {
namespace {

constexpr int kButtonTop = 3;
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 24;
constexpr int kFlashes = 5;

}  // namespace

VipNotice::VipNotice(platform::Window& window, ChatFactory factory)
    : window_(window), factory_(std::move(factory)) {}

void VipNotice::StartAddressWorker(const std::string& handOverKey) {
  // The worker keeps the result box alive and reaches the window only through
  // a weak reference, so a window that closes first is never touched.
  StartServiceAddressWorker(handOverKey, [box = address_, window = window_.Ref()](std::string address) {
    // This runs on the worker. The box is read on the UI thread only after the posted message
    // arrives.
    box->address = std::move(address);
    window.PostMessage(protocol::WM_SERVICE_ADDRESS_READY, 0, 0);
  });
}

void VipNotice::OnAddressReady(bool muted) {
  // A factory that returned null leaves chat_ empty, so a later ready message tries again.
  if (chat_) return;  // one chat window per main window
  // The anchor lambda captures this, so the chat window must not outlive this object; chat_ ends
  // with it.
  chat_ = factory_(
      &window_, [this] { return ButtonScreenRect(); }, address_->address);
  SetMuted(muted);
}

void VipNotice::OnAgentJoined() {
  // The chat window that sent this keeps the name; a message carries no text.
  const std::string name = AgentName();
  if (button_.HasWidget()) {
    // A second agent: the button is there already, only its texts change.
    button_.SetText(name);
    button_.SetToolTipText(name, true);
    button_.Invalidate();
    return;
  }
  button_.SetImages(ui::LoadPngImage(333), ui::LoadPngImage(319), ui::LoadPngImage(319));
  button_.SetTextOffsets(-10, 4);
  button_.SetText(name);
  // Created with an empty rectangle; Layout below gives the button its real place.
  button_.Create(&window_, platform::Rect{}, 0);
  button_.SetToolTipText(name, true);
  button_.ShowWindow(true);
  Layout(window_.GetClientRect().Width());
}

void VipNotice::OnNewMessage() {
  if (!button_.HasWidget()) return;
  // A new message during flashing restarts the count at five.
  flashCountdown_ = kFlashes;
  window_.KillTimer(kTimerFlashOn);
  window_.KillTimer(kTimerFlashOff);
  window_.SetTimer(kTimerFlashOn, 500);
}

void VipNotice::OnClicked() {
  if (!chat_) return;
  chat_->ShowBelowNoticeButton();
  StopFlashing();
}

void VipNotice::OnFlashOn() {
  if (button_.HasWidget()) {
    button_.SetHighlight(1);
    button_.Invalidate();
  } else {
    // Without a button only the on timer stops; the off timer armed next is harmless, because
    // OnFlashOff checks for the button.
    window_.KillTimer(kTimerFlashOn);
  }
  window_.SetTimer(kTimerFlashOff, 200);
  // Starting from 5, the ticks leave 4, 3, 2, 1 and 0, and the fifth tick stops the on timer. The
  // off timer armed just before still unlights the button 200 ms later.
  if (--flashCountdown_ <= 0) window_.KillTimer(kTimerFlashOn);
}

void VipNotice::OnFlashOff() {
  // Killing its own timer makes the off timer fire once per flash.
  window_.KillTimer(kTimerFlashOff);
  if (button_.HasWidget()) {
    button_.SetHighlight(0);
    button_.Invalidate();
  }
}

void VipNotice::StopFlashing() {
  window_.KillTimer(kTimerFlashOn);
  window_.KillTimer(kTimerFlashOff);
  if (button_.HasWidget()) {
    button_.SetHighlight(0);
    button_.Invalidate();
  }
}

void VipNotice::HideChat() {
  if (chat_) chat_->Hide();
}

void VipNotice::SetMuted(bool muted) {
  if (chat_) chat_->SetMuted(muted);
}

void VipNotice::Layout(int clientWidth) {
  if (button_.HasWidget())
    button_.SetWindowPos(clientWidth - kNoticeFromRight, kButtonTop, kButtonWidth, kButtonHeight);
}

std::optional<platform::Rect> VipNotice::ButtonScreenRect() const {
  if (!button_.HasWidget()) return std::nullopt;
  const platform::Rect window = window_.GetWindowRect();
  const platform::Rect& button = button_.GetRect();
  // The button's offset is added to the window's screen corner. A window at (0, 0) and a button at
  // (578, 3) give (578, 3) on the screen.
  return platform::Rect::FromSize(window.left + button.left, window.top + button.top, button.Width(),
                                  button.Height());
}

}  // namespace gamewnd
