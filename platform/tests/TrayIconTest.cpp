// The tray icon on a private session bus, under the GUI bench's tint2 panel
// (an XEmbed tray): with a StatusNotifierWatcher on the bus the icon is an
// item that the watcher registers and whose Activate and menu reach the
// window over D-Bus; without one it is an XEmbed icon, and it moves between
// the two as the watcher comes and goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/TrayIcon.h"
#include "platform/Window.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStatusNotifierWatcher.h"

using namespace platform;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::TestStatusNotifierWatcher;

namespace {

constexpr unsigned kTrayMessage = WM_USER + 1;
const std::vector<PopupMenuItem> kMenu{{32775, "隐藏/显示(F10)"}, {32776, "清理缓存"}, {32777, "退出"}};

class RecordingWindow : public Window {
 public:
  RecordingWindow() {
    Messages().On(kTrayMessage, [this](WPARAM, LPARAM mouse) {
      mouseMessages.push_back(static_cast<unsigned>(mouse));
      return LRESULT{0};
    });
    Messages().On(WM_COMMAND, [this](WPARAM w, LPARAM) {
      commands.push_back(LoWord(w));
      return LRESULT{0};
    });
  }
  std::vector<unsigned> mouseMessages;
  std::vector<unsigned> commands;
};

class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    MRLN_REQUIRE_DISPLAY();
    ASSERT_TRUE(StatusNotifierIcon::SessionBusAvailable()) << "not on a session bus";
    ASSERT_NE(watcher.Connection(), nullptr);
    icon.reset(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 48, 48));
    gdk_pixbuf_fill(icon.get(), 0x2040a0ff);
  }
  void TearDown() override { tray.Remove(); }
  bool Add() { return tray.Add(&window, kTrayMessage, icon.get(), "Mirelune极速登录器", kMenu); }
  // The item's unique bus name, as the watcher registered it.
  const TestStatusNotifierWatcher::Item& Item() const { return watcher.items.back(); }

  TestStatusNotifierWatcher watcher;
  RecordingWindow window;
  GObjectPtr<GdkPixbuf> icon;
  TrayIcon tray;
};

TEST_F(Tray, RegistersWithTheWatcherAndActsOnActivateAndItsMenuOverDBus) {
  ASSERT_TRUE(watcher.Appear());
  ASSERT_TRUE(Add());
  ASSERT_TRUE(PumpUntil([&] { return !watcher.items.empty() && tray.IsStatusNotifierItem(); }, 5000));
  ASSERT_EQ(watcher.items.size(), 1u);
  EXPECT_EQ(Item().path, StatusNotifierIcon::ObjectPath());
  PumpFor(400);  // past the library's fallback delay: still no second icon
  EXPECT_FALSE(tray.HasXEmbedIcon());

  EXPECT_EQ(watcher.ItemText(Item(), "Id"), "mirelune-launcher");
  EXPECT_EQ(watcher.ItemText(Item(), "Title"), "Mirelune极速登录器");
  EXPECT_EQ(watcher.ItemText(Item(), "Status"), "Active");
  EXPECT_EQ(watcher.ItemText(Item(), "Category"), "ApplicationStatus");
  // The host finds the icon by name in the item's theme path.
  const std::string name = watcher.ItemText(Item(), "IconName");
  const std::filesystem::path file = watcher.ItemText(Item(), "IconThemePath") + "/" + name + ".png";
  GObjectPtr<GdkPixbuf> shown(gdk_pixbuf_new_from_file(file.c_str(), nullptr));
  ASSERT_TRUE(shown) << file;
  EXPECT_EQ(gdk_pixbuf_get_width(shown.get()), 48);
  EXPECT_EQ(gdk_pixbuf_get_pixels(shown.get())[2], 0xa0);  // the blue of the icon given

  // A left click where the panel reports it.
  std::string error;
  ASSERT_TRUE(watcher.CallAndWait(Item().busName, Item().path, "org.kde.StatusNotifierItem", "Activate",
                                  g_variant_new("(ii)", 10, 20), &error))
      << error;
  ASSERT_TRUE(PumpUntil([&] { return !window.mouseMessages.empty(); }));
  EXPECT_EQ(window.mouseMessages, std::vector<unsigned>{WM_LBUTTONDOWN});
  // Other methods still reach the library.
  EXPECT_TRUE(watcher.CallAndWait(Item().busName, Item().path, "org.kde.StatusNotifierItem", "Scroll",
                                  g_variant_new("(is)", 1, "vertical"), &error))
      << error;

  // The menu as the host reads it, and each item clicked in turn.
  const std::string menu = watcher.ItemText(Item(), "Menu");
  auto layout = watcher.CallAndWait(Item().busName, menu, "com.canonical.dbusmenu", "GetLayout",
                                    g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), &error);
  ASSERT_TRUE(layout) << error;
  const auto entries = testing_support::MenuEntries(layout.get());
  ASSERT_EQ(entries.size(), 3u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].label, kMenu[i].text);
    ASSERT_TRUE(watcher.CallAndWait(
        Item().busName, menu, "com.canonical.dbusmenu", "Event",
        g_variant_new("(isvu)", entries[i].id, "clicked", g_variant_new_string(""), 0u), &error))
        << error;
    ASSERT_TRUE(PumpUntil([&] { return window.commands.size() == i + 1; })) << entries[i].label;
    EXPECT_EQ(window.commands[i], kMenu[i].command);
  }
}

TEST_F(Tray, FollowsTheWatcherBetweenTheTwoKindsOfTray) {
  ASSERT_TRUE(Add());
  // No watcher: the XEmbed icon, and the panel takes it in.
  ASSERT_TRUE(PumpUntil([&] { return tray.HasXEmbedIcon() && tray.IsEmbedded(); }, 5000));
  EXPECT_FALSE(tray.IsStatusNotifierItem());

  ASSERT_TRUE(watcher.Appear());
  ASSERT_TRUE(PumpUntil([&] { return tray.IsStatusNotifierItem() && !watcher.items.empty(); }, 5000));
  EXPECT_FALSE(tray.HasXEmbedIcon());

  watcher.Vanish();
  ASSERT_TRUE(PumpUntil([&] { return tray.HasXEmbedIcon() && tray.IsEmbedded(); }, 5000));
  EXPECT_FALSE(tray.IsStatusNotifierItem());

  tray.Remove();
  EXPECT_FALSE(tray.IsAdded());
  EXPECT_FALSE(tray.HasXEmbedIcon());
}

}  // namespace

int main(int argc, char** argv) {
  testing_support::RerunOnPrivateSessionBus(argc, argv);
  testing_support::TempHome home;  // the icon file goes to its cache folder
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
