#pragma once
// Shared set-up for tests that need a display: GTK initialised once on the
// X11 backend (the test thread becomes the UI thread) and a way to run the
// main loop until something has happened.
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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

// One pixel of an image surface as cairo stores it (premultiplied ARGB32).
inline std::uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  std::uint32_t px;
  std::memcpy(&px, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
  return px;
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

// Real pointer input through the X server: runs xdotool with `args` while the
// main loop keeps running, so windows see every event as it comes.
inline bool RunXdotool(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"xdotool"};
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  GSubprocess* proc = g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_NONE, nullptr);
  if (!proc) return false;
  const bool done = PumpUntil([&] { return g_subprocess_get_identifier(proc) == nullptr; }, 5000);
  g_object_unref(proc);
  return done;
}

// Runs the main loop for `ms` milliseconds.
inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace testsupport

#define MRLN_REQUIRE_DISPLAY() \
  if (!testsupport::EnsureGtk()) GTEST_SKIP() << "no X display"
