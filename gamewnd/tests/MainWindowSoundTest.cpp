// The main window's sound with the real game and chat pages on the GUI bench:
// the setting "soundoff", the tray menu's switch and the boss key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "browser/BrowserSession.h"
#include "core/Settings.h"
#include "gamewnd/CRidiziDlg.h"
#include "gamewnd/tests/TrayMenuInput.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace {

using gamewnd::CRidiziDlg;
using testing_support::PumpUntil;

constexpr int kMuteItem = 3;  // after the three documented items

TEST(MainWindowSound, SoundOffMutesBothPagesTheTrayTogglesItAndTheBossKeySilencesWhileHidden) {
  MRLN_REQUIRE_DISPLAY();
  const char* base = std::getenv("VEX_PLATFORM_URL");
  if (!base) GTEST_SKIP() << "needs the GUI bench";
  testing_support::TempHome home;
  std::filesystem::create_directories(std::filesystem::path(app::SettingsFilePath()).parent_path());
  ASSERT_TRUE(app::WriteSetting("Setting", "soundoff", "1"));
  ASSERT_TRUE(app::WriteSetting("Setting", "screentoggle", "F10"));

  const std::string handOver = std::string(base) + "/game/play_gamecode?server_id=2&gkey=mrln&account=p1";
  browser::BrowserSession session;
  CRidiziDlg dlg(session, [handOver](platform::Window*) { return handOver; });
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(true);
  ASSERT_TRUE(PumpUntil([&] { return dlg.Vip().Chat() != nullptr; }, 30000)) << "no chat page";
  // What WebKit says of each view.
  auto muted = [&](bool both) {
    return dlg.GameView().IsMuted() == both && dlg.Vip().Chat()->IsMuted() == both;
  };
  EXPECT_TRUE(muted(true)) << "soundoff=1 at the start";

  ASSERT_TRUE(PumpUntil([&] { return dlg.Tray().Icon().IsEmbedded(); }, 5000)) << "no tray took the icon";
  testing_support::ChooseTrayItem(dlg.Tray().Icon(), kMuteItem);  // 取消静音
  ASSERT_TRUE(PumpUntil([&] { return muted(false); })) << "the tray did not turn the sound on";
  EXPECT_EQ(app::ReadSetting("Setting", "soundoff", ""), "0");
  EXPECT_EQ(testing_support::TrayItemText(dlg.Tray().Icon(), kMuteItem), "取消静音")
      << "the menu as it was shown";

  // Hidden by the boss key: silent; shown again: as before.
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(PumpUntil([&] { return !dlg.IsWindowVisible() && muted(true); })) << "heard while hidden";
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(PumpUntil([&] { return dlg.IsWindowVisible() && muted(false); })) << "silent after showing";

  testing_support::ChooseTrayItem(dlg.Tray().Icon(), kMuteItem);
  EXPECT_EQ(testing_support::TrayItemText(dlg.Tray().Icon(), kMuteItem), "静音");
  ASSERT_TRUE(PumpUntil([&] { return muted(true); })) << "the tray did not turn the sound off";
  EXPECT_EQ(app::ReadSetting("Setting", "soundoff", ""), "1");
  // Turned off by the player, the sound stays off after hiding and showing.
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(PumpUntil([&] { return !dlg.IsWindowVisible(); }));
  ASSERT_TRUE(testing_support::RunXdotool({"key", "F10"}));
  ASSERT_TRUE(PumpUntil([&] { return dlg.IsWindowVisible(); }));
  EXPECT_TRUE(muted(true));
}

}  // namespace
