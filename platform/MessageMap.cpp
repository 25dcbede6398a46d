/*
 * Keeps handlers in two tables. For WM_COMMAND, Dispatch tries the command table first and then
 * the message table, so a WM_COMMAND handler only sees command ids that have no binding.
 */
#include "platform/MessageMap.h"

namespace platform {

void MessageMap::On(unsigned message, Handler handler) {
  messages_[message] = std::move(handler);
}

void MessageMap::OnCommand(unsigned commandId, CommandHandler handler) {
  // The id is masked to 16 bits to match LoWord, so binding 0x10001 binds id 1.
  commands_[commandId & 0xFFFFu] = std::move(handler);
}

std::optional<LRESULT> MessageMap::Dispatch(unsigned message, WPARAM wParam, LPARAM lParam) const {
  if (message == WM_COMMAND) {
    if (auto it = commands_.find(LoWord(wParam)); it != commands_.end()) {
      // Copy first: the handler may rebind its own id while it runs.
      CommandHandler handler = it->second;
      handler();
      return 0;
    }
  }
  if (auto it = messages_.find(message); it != messages_.end()) {
    Handler handler = it->second;
    return handler(wParam, lParam);
  }
  return std::nullopt;
}

}  // namespace platform
