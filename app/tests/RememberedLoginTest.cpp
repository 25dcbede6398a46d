// The remembered login of the launcher program, with a keyring of the test's
// own (gnome-keyring on a private session bus) and without one. The player
// types into the simulator's login form through the X server.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/SecretStore.h"
#include "tests/support/LauncherProcess.h"
#include "tests/support/SecretServiceBus.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using testing_support::PumpUntil;
using testing_support::ReadFile;
using testing_support::XClick;

namespace {

constexpr const char* kLoginPath = "/mini/login.html";

// Looks into the keyring the way any program could, by the launcher's schema.
std::optional<std::string> KeyringPassword(const std::string& platform, const std::string& account) {
  gchar* password = secret_password_lookup_sync(platform::LoginSecretSchema(), nullptr, nullptr,
                                                platform::kSecretPlatformAttribute, platform.c_str(),
                                                platform::kSecretAccountAttribute, account.c_str(), nullptr);
  if (!password) return std::nullopt;
  std::string out = password;
  secret_password_free(password);
  return out;
}

std::string Hex(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The launcher in a temporary home against a simulator of its own; each Run
// is one start of the program, from the login window to being ended.
class RememberedLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    sim = std::make_unique<testing_support::SimProcess>();
    ::setenv("VEX_PLATFORM_URL", sim->baseUrl().c_str(), 1);
    data = home.data() / "Vex" / "mrln";
    settings = data / "res" / "systemset.ini";
  }
  void TearDown() override {
    if (launcher) testing_support::EndProcess(launcher);
    if (busBefore)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", busBefore->c_str(), 1);
    else
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void UseBus(const testing_support::PrivateBus& bus) {
    if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) busBefore = before;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  }

  // Starts the launcher; the login window shows with the page in it.
  void Start() {
    // A player whose session ended: the login page shows its form again.
    std::error_code ec;
    for (const char* name : {"cookies.sqlite", "cookies.sqlite-wal", "cookies.sqlite-shm"})
      fs::remove(data / "webdata" / name, ec);
    const size_t pagesBefore = sim->RequestsTo(kLoginPath).size();
    launcher = testing_support::StartLauncher(home.root() / "launcher-output.txt");
    ASSERT_TRUE(PumpUntil([&] {
      if (sim->RequestsTo(kLoginPath).size() <= pagesBefore) return false;
      for (const auto& w : testing_support::VisibleWindows(launcher))
        if (w.width == 666 && w.height == 403) login = w;
      return login.width == 666;
    })) << "no login window";
  }
  void Stop() {
    testing_support::EndProcess(launcher);
    launcher = 0;
  }
  // Clicks into the form's field (0 account, 1 password) of the login window.
  void ClickField(int field) { XClick(login.x + 333, login.y + 173 + 62 * field); }
  void Type(const std::string& text) {
    ASSERT_TRUE(testing_support::RunXdotool({"type", "--delay", "30", text}));
  }
  size_t SignIns() const {
    size_t n = 0;
    for (const auto& line : sim->RequestsTo(kLoginPath))
      n += line.find("\"method\":\"POST\"") != std::string::npos;
    return n;
  }
  // Whether the page after the last sign-in went with `account`'s session.
  bool SignedInAs(const std::string& account) const {
    const auto pages = sim->RequestsTo(kLoginPath);
    return !pages.empty() && pages.back().find("vex_session=" + Hex(account) + ".") != std::string::npos;
  }
  std::string Platform() const { return sim->baseUrl(); }
  // The login page requests, for failure messages.
  std::string Requests() const {
    std::string out;
    for (const auto& line : sim->RequestsTo(kLoginPath)) {
      const auto cookie = line.find("vex_session=");
      out += "\n" + line.substr(line.find("\"method\""), 16) +
             (cookie == std::string::npos ? " no session" : " " + line.substr(cookie, 30));
    }
    return out;
  }
  // The settings file never holds a password of the player's.
  void ExpectNoPasswordIn(const std::vector<std::string>& passwords) {
    const std::string text = ReadFile(settings);
    for (const auto& p : passwords) EXPECT_EQ(text.find(p), std::string::npos) << p << " in\n" << text;
  }

  testing_support::TempHome home;
  std::unique_ptr<testing_support::SimProcess> sim;
  fs::path data, settings;
  pid_t launcher = 0;
  testing_support::XWindowGeometry login;
  std::optional<std::string> busBefore;
};

TEST_F(RememberedLogin, TheKeyringKeepsTheLoginThatFillsTheFormAndLogsInByItself) {
  testing_support::PrivateBus bus;
  UseBus(bus);
  testing_support::UnlockedKeyring keyring(bus);

  // An older launcher left a password in the settings file: it moves into the
  // keyring at the first start and the file loses it.
  testing_support::WriteFile(
      settings,
      "[Info]\r\ncode=old-player\r\npwd=old-secret\r\nrem=1\r\n[Setting]\r\nautologin=0\r\n"
      "screentoggle=F10\r\nfullscreen=F11\r\nstart=1001\r\n");
  Start();
  ASSERT_TRUE(PumpUntil([&] { return KeyringPassword(Platform(), "old-player") == "old-secret"; }, 30000))
      << "the settings' password never reached the keyring";
  ASSERT_TRUE(PumpUntil([&] { return ReadFile(settings).find("pwd=\r\n") != std::string::npos; }, 10000));
  ExpectNoPasswordIn({"old-secret"});

  // The player signs in by hand; the launcher keeps what was sent.
  ClickField(0);
  ASSERT_TRUE(testing_support::RunXdotool({"key", "ctrl+a"}));  // the form may hold the old account
  Type("player7");
  ClickField(1);
  ASSERT_TRUE(testing_support::RunXdotool({"key", "ctrl+a"}));
  Type("Moon-Pass 1");
  ASSERT_TRUE(testing_support::RunXdotool({"key", "Return"}));
  ASSERT_TRUE(PumpUntil([&] { return SignIns() == 1 && SignedInAs("player7"); }, 30000)) << "no sign-in";
  ASSERT_TRUE(PumpUntil([&] { return KeyringPassword(Platform(), "player7") == "Moon-Pass 1"; }, 30000))
      << "the typed login never reached the keyring";
  ExpectNoPasswordIn({"old-secret", "Moon-Pass 1"});
  Stop();

  // Next start: the form comes filled with the login used last; Enter sends it.
  Start();
  ClickField(1);
  ASSERT_TRUE(testing_support::RunXdotool({"key", "Return"}));
  ASSERT_TRUE(PumpUntil([&] { return SignIns() == 2 && SignedInAs("player7"); }, 30000))
      << "the form was not filled from the keyring" << Requests();
  Stop();

  // With autologin the form goes by itself, once.
  ASSERT_TRUE(PumpUntil([&] { return ReadFile(settings).find("autologin=0") != std::string::npos; }, 1000));
  std::string text = ReadFile(settings);
  text.replace(text.find("autologin=0"), 11, "autologin=1");
  testing_support::WriteFile(settings, text);
  Start();
  ASSERT_TRUE(PumpUntil([&] { return SignIns() == 3 && SignedInAs("player7"); }, 30000)) << "no autologin";
  ExpectNoPasswordIn({"old-secret", "Moon-Pass 1"});
}

TEST_F(RememberedLogin, WithoutAKeyringTheLoginWorksAsBeforeAndOneLineSaysWhy) {
  testing_support::PrivateBus bus;  // nobody offers a keyring on it
  UseBus(bus);
  Start();
  ClickField(0);
  Type("player8");
  ClickField(1);
  Type("Sun-Pass 2");
  ASSERT_TRUE(testing_support::RunXdotool({"key", "Return"}));
  ASSERT_TRUE(PumpUntil([&] { return SignIns() == 1 && SignedInAs("player8"); }, 30000)) << "no sign-in";
  // One line in the launcher log (UTF-16LE) says why nothing was kept.
  std::string mark;
  for (char c : std::string("Keyring unavailable")) mark += std::string{c, '\0'};
  const fs::path log = data / "res" / "update.log";
  ASSERT_TRUE(PumpUntil([&] { return ReadFile(log).find(mark) != std::string::npos; }, 10000));
  Stop();
  const std::string text = ReadFile(log);
  EXPECT_EQ(text.find(mark), text.rfind(mark)) << "more than one line";
  ExpectNoPasswordIn({"Sun-Pass 2"});
}

}  // namespace
