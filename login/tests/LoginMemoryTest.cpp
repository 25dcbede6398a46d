// The remembered login against a store kept in memory, with the settings file
// in a temporary home.
#include "login/LoginMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "login/tests/LoginTestHome.h"
#include "tests/support/DefaultSettings.h"

namespace {
namespace fs = std::filesystem;
using login::LoginMemory;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The platform and the login page share scheme, host and port; the checks further down show that
// FillFor turns away a page on another port or on https, so the whole origin has to match.
constexpr const char* kPlatform = "http://127.0.0.1:18790";
constexpr const char* kLoginPage = "http://127.0.0.1:18790/mini/login.html";

// Answers later, when the test says so, as the keyring does.
class FakeStore : public app::CredentialStore {
 public:
  // Each call is queued, not done, so a test can look at what LoginMemory did before the store
  // answers. The queued lambdas capture this, so the fixture's shared_ptr keeps the store alive
  // even after a LoginMemory is gone.
  void Store(const std::string& platform, const app::Credential& c, Stored done) override {
    pending.push_back([this, platform, c, done] {
      if (!reachable) return done(false, "no keyring here");
      items[{platform, c.account}] = c.password;
      latest[platform] = c.account;
      done(true, "");
    });
  }
  // Looks up the last account stored for the platform along with its password. An unreachable
  // store answers with no credential and an error text; an unknown platform answers with no
  // credential and an empty text.
  void FindLatest(const std::string& platform, Found done) override {
    pending.push_back([this, platform, done] {
      if (!reachable) return done(std::nullopt, "no keyring here");
      auto it = latest.find(platform);
      if (it == latest.end()) return done(std::nullopt, "");
      done(app::Credential{it->second, items[{platform, it->second}]}, "");
    });
  }
  // Runs the queued answers front first. Each one is moved out and erased before it runs, so an
  // answer that queues further work cannot invalidate it. The loop checks emptiness again each
  // time, so that further work also runs in this same call.
  void AnswerAll() {
    while (!pending.empty()) {
      auto next = std::move(pending.front());
      pending.erase(pending.begin());
      next();
    }
  }
  bool reachable = true;
  std::map<std::pair<std::string, std::string>, std::string> items;  // (platform, account) -> password
  std::map<std::string, std::string> latest;                         // platform -> account
  std::vector<std::function<void()>> pending;
};

class LoginMemoryTest : public ::testing::Test {
 protected:
  // LoginHome comes first so the temporary home exists before any path is worked out. The settings
  // folder is then wiped and given the default settings, so no test sees what an earlier one left.
  void SetUp() override {
    LoginHome();
    res = fs::path(app::SettingsFilePath()).parent_path();
    fs::remove_all(res);
    WriteFile(fs::path(app::SettingsFilePath()), testing_support::kDefaultSettings);
  }
  static void Set(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(app::WriteSetting(section, key, value));
  }
  static std::string LogText() { return fs::exists(app::LogFilePath()) ? ReadFile(app::LogFilePath()) : ""; }
  // The log is stored as UTF-16LE, so each ASCII byte of the mark gets a zero byte after it ("Key"
  // becomes K\0e\0y\0) before the search. Searching again from at + 1 also counts overlapping
  // hits.
  static size_t LogLines(const std::string& mark) {
    const std::string log = LogText();
    std::string utf16;
    for (char c : mark) utf16 += std::string{c, '\0'};  // the log is UTF-16LE; the mark is ASCII
    size_t n = 0;
    for (auto at = log.find(utf16); at != std::string::npos; at = log.find(utf16, at + 1)) ++n;
    return n;
  }
  fs::path res;
  std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
};

// The password leaves the settings only after the store confirms the move; after that the pwd line
// is empty and ready has fired once. FillFor gives the credential back without submit, because
// autologin is not set here.
TEST_F(LoginMemoryTest, APasswordInTheSettingsMovesIntoTheStoreAndFillsTheForm) {
  Set("Info", "code", "old-player");
  Set("Info", "pwd", "old-secret");
  int ready = 0;
  LoginMemory memory(store, kPlatform);
  memory.Start([&] { ++ready; });
  EXPECT_NE(ReadFile(app::SettingsFilePath()).find("pwd=old-secret"), std::string::npos)
      << "blanked too early";
  store->AnswerAll();
  EXPECT_EQ((store->items[{kPlatform, "old-player"}]), "old-secret");
  const std::string settings = ReadFile(app::SettingsFilePath());
  EXPECT_EQ(settings.find("old-secret"), std::string::npos) << settings;
  EXPECT_NE(settings.find("pwd=\r\n"), std::string::npos) << settings;
  EXPECT_EQ(ready, 1);
  const auto fill = memory.FillFor(kLoginPage);
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->credential.account, "old-player");
  EXPECT_EQ(fill->credential.password, "old-secret");
  EXPECT_FALSE(fill->submit);
  // Another site's form never gets the platform's password.
  EXPECT_FALSE(memory.FillFor("http://127.0.0.1:9/mini/login.html"));
  EXPECT_FALSE(memory.FillFor("https://127.0.0.1:18790/mini/login.html"));
}

// The move, the look-up and the save all fail, yet the log gains only one line. The count is taken
// relative to before because the log may already hold lines from earlier tests.
TEST_F(LoginMemoryTest, WithoutAStoreThePasswordStaysAndOneLineSaysWhy) {
  Set("Info", "pwd", "old-secret");
  store->reachable = false;
  const size_t before = LogLines("Keyring unavailable");
  LoginMemory memory(store, kPlatform);
  memory.Start({});
  store->AnswerAll();  // the move and the look-up both fail
  memory.OnFormSubmitted(kLoginPage, "p1", "typed");
  store->AnswerAll();
  EXPECT_TRUE(store->items.empty());
  EXPECT_NE(ReadFile(app::SettingsFilePath()).find("pwd=old-secret"), std::string::npos) << "not lost";
  EXPECT_EQ(LogLines("Keyring unavailable"), before + 1);
  EXPECT_FALSE(memory.FillFor(kLoginPage));
}

// A submission is kept only when it comes from the platform's page and carries a password. After
// rem=0, nothing is looked up (the ready callback must not run), nothing is saved, and the earlier
// password never reaches the settings file.
TEST_F(LoginMemoryTest, SubmittedFormsAreRememberedOnlyWithRemAndOnlyFromThePlatform) {
  {
    LoginMemory memory(store, kPlatform);
    memory.Start({});
    store->AnswerAll();
    memory.OnFormSubmitted("http://elsewhere.example/login", "p1", "s1");
    memory.OnFormSubmitted(kLoginPage, "p1", "");  // no password: nothing to keep
    store->AnswerAll();
    EXPECT_TRUE(store->items.empty());
    memory.OnFormSubmitted(kLoginPage, "p1", "s1");
    store->AnswerAll();
    EXPECT_EQ((store->items[{kPlatform, "p1"}]), "s1");
    EXPECT_EQ(memory.FillFor(kLoginPage)->credential.password, "s1");
  }
  Set("Info", "rem", "0");
  LoginMemory off(store, kPlatform);
  off.Start([] { ADD_FAILURE() << "nothing is looked up with rem=0"; });
  off.OnFormSubmitted(kLoginPage, "p2", "s2");
  store->AnswerAll();
  EXPECT_EQ(store->items.count({kPlatform, "p2"}), 0u);
  EXPECT_FALSE(off.FillFor(kLoginPage));
  EXPECT_EQ(ReadFile(app::SettingsFilePath()).find("s1"), std::string::npos);
}

// submit stays true on every fill until AutoLoginDone is called; after that the form is still
// filled but no longer sent.
TEST_F(LoginMemoryTest, AutologinSubmitsOncePerStart) {
  store->items[{kPlatform, "p1"}] = "s1";
  store->latest[kPlatform] = "p1";
  Set("Setting", "autologin", "1");
  LoginMemory memory(store, kPlatform);
  memory.Start({});
  store->AnswerAll();
  EXPECT_TRUE(memory.FillFor(kLoginPage)->submit);
  EXPECT_TRUE(memory.FillFor(kLoginPage)->submit) << "until a form was actually sent";
  memory.AutoLoginDone();
  ASSERT_TRUE(memory.FillFor(kLoginPage));
  EXPECT_FALSE(memory.FillFor(kLoginPage)->submit);
}

// The LoginMemory is destroyed while both of its requests are still queued. The store still
// stores, but the ready callback must not run, so late answers must not reach the object that has
// gone.
TEST_F(LoginMemoryTest, AnswersAfterTheWindowWentDoNothing) {
  Set("Info", "pwd", "old-secret");
  {
    LoginMemory memory(store, kPlatform);
    memory.Start([] { ADD_FAILURE() << "ready after the end"; });
    memory.OnFormSubmitted(kLoginPage, "p1", "s1");
  }
  store->AnswerAll();  // the store keeps what it was given; nobody is told
  EXPECT_EQ((store->items[{kPlatform, "p1"}]), "s1");
}

}  // namespace
