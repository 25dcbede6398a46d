#pragma once
// A weak handle to a window that may be copied to any thread. Posting through
// it is safe after the window is gone (the message is dropped); sending from a
// worker blocks until the UI thread has run the handler (0 when the window is
// gone). Workers hold a WindowRef, never a Window pointer.
#include <memory>

#include "platform/WindowMessages.h"

namespace platform {

class Window;

// Shared between a window and its refs; `window` is cleared on the UI thread
// when the window dies, and only read on the UI thread.
struct WindowLife {
  Window* window = nullptr;
};

class WindowRef {
 public:
  WindowRef() = default;
  explicit WindowRef(std::weak_ptr<WindowLife> life) : life_(std::move(life)) {}

  // True while the window exists (a hint only on a worker thread).
  bool IsAlive() const;

  bool PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // The window itself; only meaningful on the UI thread. Null when gone.
  Window* Get() const;

 private:
  std::weak_ptr<WindowLife> life_;
};

}  // namespace platform
