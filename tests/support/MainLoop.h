#pragma once
// Running the default GLib main context from a test until something has
// happened, so windows, timers and child watches keep working meanwhile.
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace testing_support {

// The one deadline for waiting on something that is expected to happen: long
// enough for a loaded machine under sanitizers; a wait that succeeds ends as
// soon as its condition holds, so only a failing test pays for it.
inline constexpr int kWaitMs = 60000;

// The one wait of the tests: iterates the default main context until `done`
// holds or `timeoutMs` passed. While nothing is pending the pauses between
// checks grow from 1 to 50 ms, so a condition that asks another program
// (xdotool, /proc) is not asked thousands of times a second.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  gulong pause = 1000;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (g_main_context_iteration(nullptr, FALSE)) {
      pause = 1000;
    } else if (!g_main_context_pending(nullptr)) {
      g_usleep(pause);
      pause = std::min<gulong>(pause * 2, 50000);
    }
  }
  return true;
}

// Runs the main loop for `ms` milliseconds.
inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace testing_support
