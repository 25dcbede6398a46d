#include "login/LoginMemory.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/WebAddress.h"

namespace login {

struct LoginMemory::State {
  std::shared_ptr<app::CredentialStore> store;
  std::string platform;
  bool remember = false;
  bool autoLogin = false;
  std::optional<app::Credential> credential;
  bool storeFailureLogged = false;

  // One line per start says why nothing is remembered; the login goes on.
  void StoreFailed(const std::string& error) {
    if (storeFailureLogged) return;
    storeFailureLogged = true;
    app::WriteLog("Keyring unavailable, login details are not remembered: " + error);
  }
};

LoginMemory::LoginMemory(std::shared_ptr<app::CredentialStore> store, std::string platform)
    : state_(std::make_shared<State>()) {
  state_->store = std::move(store);
  state_->platform = std::move(platform);
}

// Answers that arrive later find the state gone and do nothing.
LoginMemory::~LoginMemory() = default;

void LoginMemory::Start(std::function<void()> ready) {
  State& s = *state_;
  s.remember = app::ReadSettingFlag("Info", "rem");
  s.autoLogin = app::ReadSettingFlag("Setting", "autologin");
  if (!s.store || s.platform.empty()) return;

  std::weak_ptr<State> weak = state_;
  auto lookUp = [weak, ready = std::move(ready)] {
    auto state = weak.lock();
    if (!state || !state->remember) return;
    state->store->FindLatest(state->platform,
                             [weak, ready](std::optional<app::Credential> found, const std::string& error) {
                               auto state = weak.lock();
                               if (!state) return;
                               if (!error.empty()) state->StoreFailed(error);
                               if (!found) return;
                               state->credential = std::move(found);
                               if (ready) ready();
                             });
  };

  // A password left in the settings file by an older launcher: into the
  // store, then out of the file. Kept in the file while no store takes it.
  const std::string password = app::ReadSetting("Info", "pwd", "");
  if (password.empty()) {
    lookUp();
    return;
  }
  const app::Credential moved{app::ReadSetting("Info", "code", ""), password};
  s.store->Store(s.platform, moved, [weak, lookUp](bool ok, const std::string& error) {
    auto state = weak.lock();
    if (!state) return;
    if (ok) {
      app::WriteSetting("Info", "pwd", "");
    } else {
      state->StoreFailed(error);
    }
    lookUp();
  });
}

std::optional<FillRequest> LoginMemory::FillFor(const std::string& pageAddress) const {
  const State& s = *state_;
  if (!s.remember || !s.credential || s.platform.empty() || app::OriginOf(pageAddress) != s.platform)
    return std::nullopt;
  return FillRequest{*s.credential, s.autoLogin};
}

void LoginMemory::AutoLoginDone() {
  // Once per start: a refused password must not be sent again and again.
  state_->autoLogin = false;
}

void LoginMemory::OnFormSubmitted(const std::string& pageAddress, const std::string& account,
                                  const std::string& password) {
  State& s = *state_;
  if (!s.remember || !s.store || password.empty() || s.platform.empty() ||
      app::OriginOf(pageAddress) != s.platform)
    return;
  const app::Credential credential{account, password};
  std::weak_ptr<State> weak = state_;
  s.store->Store(s.platform, credential, [weak, credential](bool ok, const std::string& error) {
    auto state = weak.lock();
    if (!state) return;
    if (ok) {
      state->credential = credential;
    } else {
      state->StoreFailed(error);
    }
  });
}

}  // namespace login
