#pragma once
// Shared set-up for tests that need a display: GTK initialised once on the
// X11 backend (the test thread becomes the UI thread) and a way to run the
// main loop until something has happened.
#include <gtk/gtk.h>

#include <chrono>
#include <functional>

#include "platform/GuiProcess.h"
#include "platform/UiThread.h"

namespace testsupport {

inline bool EnsureGtk() {
  static const bool ok = [] {
    int argc = 0;
    char** argv = nullptr;
    platform::MarkUiThread();
    return platform::InitGuiProcess(&argc, &argv);
  }();
  return ok;
}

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

}  // namespace testsupport

#define MRLN_REQUIRE_DISPLAY() \
  if (!testsupport::EnsureGtk()) GTEST_SKIP() << "no X display"
