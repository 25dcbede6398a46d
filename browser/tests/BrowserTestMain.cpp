// The browser tests run real WebKit views, so they need a display (the GUI
// bench or xvfb-run) and a throw-away home for the web data.
#include <glib.h>
#include <gtest/gtest.h>

#include "platform/GuiProcess.h"
#include "tests/support/TempHome.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Before WebKit or GLib read any of it.
  testing_support::TempHome home;
  g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", TRUE);
  // Classic scroll bars take room in the layout, so a test can measure them.
  g_setenv("GTK_OVERLAY_SCROLLING", "0", TRUE);
  // Listing the tests (CTest does that while building) needs no display.
  if (!testing::GTEST_FLAG(list_tests) && !platform::InitGuiProcess(&argc, &argv)) {
    fprintf(stderr, "browser tests need an X display\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
