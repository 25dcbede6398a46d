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
// holds or `timeoutMs` passed. While nothing is pending it blocks in the main
// context until an event comes or a check is due; the checks, which may ask
// another program (xdotool, /proc), come every 1 ms at first and then less
// often, every 50 ms at the most.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  guint checkMs = 1;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (g_main_context_iteration(nullptr, FALSE)) {
      checkMs = 1;
      continue;
    }
    GSource* check = g_timeout_source_new(checkMs);
    g_source_set_callback(
        check, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(check, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(check);
    g_source_unref(check);
    checkMs = std::min<guint>(checkMs * 2, 50);
  }
  return true;
}

// Runs the main loop for `ms` milliseconds.
inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace testing_support
