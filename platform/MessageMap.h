#pragma once
// A window's message map: handlers bound to a message id, and for WM_COMMAND
// to a command id (the low word of wParam). A window fills its map in its
// constructor; Window::WindowProc looks the message up here first.
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/WindowMessages.h"

namespace platform {

class MessageMap {
 public:
  using Handler = std::function<LRESULT(WPARAM, LPARAM)>;
  using CommandHandler = std::function<void()>;

  // Binding an id again replaces its handler.
  void On(unsigned message, Handler handler);
  void OnCommand(unsigned commandId, CommandHandler handler);

  // The handler's result, or nothing when the map has no entry, so that the
  // caller can fall back to default handling.
  std::optional<LRESULT> Dispatch(unsigned message, WPARAM wParam, LPARAM lParam) const;

 private:
  std::unordered_map<unsigned, Handler> messages_;
  std::unordered_map<unsigned, CommandHandler> commands_;
};

}  // namespace platform
