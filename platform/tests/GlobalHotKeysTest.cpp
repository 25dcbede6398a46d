// Global hotkeys under a real X server: keys typed through XTEST (xdotool)
// reach the registered handler whatever window has the focus.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/GlobalHotKeys.h"
#include "platform/VirtualKeys.h"
#include "tests/support/GuiTest.h"
#include "tests/support/XInput.h"

using platform::GlobalHotKeys;

namespace {

void Type(std::vector<std::string> keys) {
  keys.insert(keys.begin(), {"key", "--clearmodifiers"});
  ASSERT_TRUE(testing_support::RunXdotool(keys));
  testing_support::PumpFor(300);
}

class GlobalHotKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs an X display"; }
};

}  // namespace

TEST_F(GlobalHotKeysTest, RegisteredKeysReachTheHandlerWithAnyLockState) {
  std::vector<int> hits;
  GlobalHotKeys keys([&](int id) { hits.push_back(id); });
  ASSERT_TRUE(keys.Register(1, 0, 116));      // F5
  ASSERT_TRUE(keys.Register(2, 0, 121));      // F10
  ASSERT_TRUE(keys.Register(3, 2 | 4, 'A'));  // Ctrl+Shift+A
  EXPECT_FALSE(keys.Register(3, 0, 'B')) << "an id in use";
  EXPECT_FALSE(keys.Register(4, 0, 0)) << "key code 0 names no key";

  Type({"F10", "F5", "ctrl+shift+a"});
  Type({"a", "F9"});  // not registered: no hit
  EXPECT_EQ(hits, (std::vector<int>{2, 1, 3}));

  hits.clear();
  Type({"Num_Lock", "F10", "Num_Lock"});
  EXPECT_EQ(hits, (std::vector<int>{2}));

  hits.clear();
  EXPECT_TRUE(keys.Unregister(2));
  EXPECT_FALSE(keys.Unregister(2));
  Type({"F10"});
  EXPECT_TRUE(hits.empty());
}

TEST_F(GlobalHotKeysTest, AKeyHeldByAnotherProgramFailsToRegister) {
  // Another client grabs F11 first.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const int keycode = XKeysymToKeycode(other, platform::KeysymForVirtualKey(122));
  XGrabKey(other, keycode, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);

  GlobalHotKeys keys([](int) {});
  EXPECT_FALSE(keys.Register(3, 0, 122));
  EXPECT_TRUE(keys.Register(2, 0, 121));
  XCloseDisplay(other);
}

TEST(VirtualKeys, TableCoversEveryHotKeyName) {
  struct {
    std::uint32_t vk;
    unsigned long sym;
  } rows[] = {{'A', GDK_KEY_a},
              {'Z', GDK_KEY_z},
              {'0', GDK_KEY_0},
              {112, GDK_KEY_F1},
              {123, GDK_KEY_F12},
              {96, GDK_KEY_KP_0},
              {110, GDK_KEY_KP_Decimal},
              {187, GDK_KEY_equal},
              {220, GDK_KEY_backslash},
              {18, GDK_KEY_Alt_L},
              {0, 0},
              {124, 0}};
  for (const auto& r : rows) EXPECT_EQ(platform::KeysymForVirtualKey(r.vk), r.sym) << r.vk;
  EXPECT_EQ(platform::X11ModifierMask(7), unsigned(Mod1Mask | ControlMask | ShiftMask));
}
