#pragma once
// The remembered login: what the settings "rem", "autologin", "code" and "pwd"
// ask for, with the password kept in a credential store (the keyring), never
// in the settings file. The login window asks it what to fill into the
// platform's login form and tells it what the player submitted.
//
//   login::LoginMemory memory(store, app::OriginOf(loginPageAddress));
//   memory.Start([&] { /* a credential may be there now: fill */ });
//   if (auto fill = memory.FillFor(pageAddress)) ... ; memory.AutoLoginDone();
//   memory.OnFormSubmitted(pageAddress, account, password);
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/CredentialStore.h"

namespace login {

struct FillRequest {
  app::Credential credential;
  bool submit = false;  // autologin: send the form once filled
};

class LoginMemory {
 public:
  // `platform` is the origin of the platform's login page: the key of the
  // store, and the only origin whose forms are filled or remembered.
  LoginMemory(std::shared_ptr<app::CredentialStore> store, std::string platform);
  ~LoginMemory();
  LoginMemory(const LoginMemory&) = delete;
  LoginMemory& operator=(const LoginMemory&) = delete;

  // Reads the settings once. A password found in the settings file ("pwd",
  // with the account "code") moves into the store and is blanked in the file
  // once stored. With "rem" on, the credential to fill with is looked up;
  // `ready` runs when it has arrived (not when there is none).
  void Start(std::function<void()> ready);

  // What to fill into a login form on `pageAddress`: nothing unless "rem" is
  // on, a credential is known and the page is the platform's. `submit` is set
  // with "autologin" until AutoLoginDone.
  std::optional<FillRequest> FillFor(const std::string& pageAddress) const;
  // The form has been sent by autologin; later fills only fill.
  void AutoLoginDone();

  // The player sent a login form on `pageAddress`. With "rem" on and the page
  // the platform's, the account and password go to the store.
  void OnFormSubmitted(const std::string& pageAddress, const std::string& account,
                       const std::string& password);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace login
