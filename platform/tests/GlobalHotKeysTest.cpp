// Global hotkeys under a real X server: keys typed through XTEST (xdotool)
// reach the registered handler whatever window has the focus.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "hotkey/CHotKeyTable.h"
#include "platform/GlobalHotKeys.h"
#include "platform/VirtualKeys.h"
#include "tests/support/GuiTest.h"
#include "tests/support/XInput.h"

using platform::GlobalHotKeys;
using platform::HotKeyGrab;

namespace {

// The sentinel: F8, typed after the keys under test. The X server delivers
// key events in order, so once the sentinel has reached the handler every
// key before it has been handled (or dropped) too.
constexpr int kSentinel = 99;
constexpr std::uint32_t kVkF8 = 119;

// Types `keys`, then the sentinel, and waits for the sentinel; the hits
// before it are what the keys did.
void Type(std::vector<int>& hits, std::vector<std::string> keys) {
  keys.insert(keys.begin(), {"key", "--clearmodifiers"});
  keys.push_back("F8");
  ASSERT_TRUE(testing_support::RunXdotool(keys));
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !hits.empty() && hits.back() == kSentinel; }, 10000))
      << "the sentinel key never came";
  hits.pop_back();
}

class GlobalHotKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs an X display"; }
};

}  // namespace

TEST_F(GlobalHotKeysTest, RegisteredKeysReachTheHandlerWithAnyLockState) {
  std::vector<int> hits;
  GlobalHotKeys keys([&](int id) { hits.push_back(id); });
  ASSERT_EQ(keys.Register(kSentinel, 0, kVkF8), HotKeyGrab::kGrabbed);
  ASSERT_EQ(keys.Register(1, 0, 116), HotKeyGrab::kGrabbed);      // F5
  ASSERT_EQ(keys.Register(2, 0, 121), HotKeyGrab::kGrabbed);      // F10
  ASSERT_EQ(keys.Register(3, 2 | 4, 'A'), HotKeyGrab::kGrabbed);  // Ctrl+Shift+A
  EXPECT_EQ(keys.Register(3, 0, 'B'), HotKeyGrab::kIdInUse);
  EXPECT_EQ(keys.Register(4, 0, 0), HotKeyGrab::kNoKeyHere) << "key code 0 names no key";

  Type(hits, {"F10", "F5", "ctrl+shift+a"});
  Type(hits, {"a", "F9"});  // not registered: no hit
  EXPECT_EQ(hits, (std::vector<int>{2, 1, 3}));

  hits.clear();
  Type(hits, {"Num_Lock", "F10", "Num_Lock"});
  EXPECT_EQ(hits, (std::vector<int>{2}));

  hits.clear();
  EXPECT_TRUE(keys.Unregister(2));
  EXPECT_FALSE(keys.Unregister(2));
  Type(hits, {"F10"});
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
  EXPECT_EQ(keys.Register(3, 0, 122), HotKeyGrab::kHeldElsewhere);
  EXPECT_EQ(keys.Register(2, 0, 121), HotKeyGrab::kGrabbed);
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
  // Every key a hotkey text can name has an X key: a name without one would
  // read fine from the settings and then never register.
  hotkey::CHotKeyTable().ForEach([](std::string_view name, std::uint32_t vk) {
    EXPECT_NE(platform::KeysymForVirtualKey(vk), 0u) << name;
  });
}
