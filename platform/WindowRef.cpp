#include "platform/WindowRef.h"

#include "platform/UiThread.h"
#include "platform/Window.h"

namespace platform {

bool WindowRef::IsAlive() const {
  auto life = life_.lock();
  return life && life->window;
}

Window* WindowRef::Get() const {
  auto life = life_.lock();
  return life ? life->window : nullptr;
}

bool WindowRef::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam) const {
  if (life_.expired()) return false;
  QueueOnUiThread([life = life_, message, wParam, lParam] {
    // Looked up only now, on the UI thread: a window that died while the
    // message waited in the queue never sees it.
    if (auto alive = life.lock(); alive && alive->window) alive->window->WindowProc(message, wParam, lParam);
  });
  return true;
}

LRESULT WindowRef::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam) const {
  // Nobody to ask: no wait for a UI thread that may not even run a loop.
  if (life_.expired()) return 0;
  LRESULT result = 0;
  RunOnUiThreadAndWait([&] {
    if (auto alive = life_.lock(); alive && alive->window)
      result = alive->window->WindowProc(message, wParam, lParam);
  });
  return result;
}

}  // namespace platform
