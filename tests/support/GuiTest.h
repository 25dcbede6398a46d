#pragma once
// Shared set-up for tests that need a display: GTK initialised once on the
// X11 backend (the test thread becomes the UI thread), and the main-loop pump.
#include <gtk/gtk.h>

#include "platform/GuiProcess.h"
#include "platform/UiThread.h"
#include "tests/support/MainLoop.h"
#include "tests/support/XSentinel.h"

namespace testing_support {

inline bool EnsureGtk() {
  static const bool ok = [] {
    int argc = 0;
    char** argv = nullptr;
    platform::MarkUiThread();
    return platform::InitGuiProcess(&argc, &argv);
  }();
  return ok;
}

}  // namespace testing_support

#define MRLN_REQUIRE_DISPLAY() \
  if (!testing_support::EnsureGtk()) GTEST_SKIP() << "no X display"
