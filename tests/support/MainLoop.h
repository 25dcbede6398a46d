#pragma once
// Running the default GLib main context from a test until something has
// happened, so windows, timers and child watches keep working meanwhile.
#include <glib.h>

#include <chrono>
#include <functional>

namespace testing_support {

// Iterates the default main context until `done` holds or `timeoutMs` passed.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    if (!g_main_context_pending(nullptr)) g_usleep(1000);
  }
  return true;
}

// Runs the main loop for `ms` milliseconds.
inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace testing_support
