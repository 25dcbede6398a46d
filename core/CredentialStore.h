#pragma once
// Where the launcher keeps a player's login: the system keyring in the program
// (platform/SecretStore), a fake in tests. Answers come later, on the UI
// thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct Credential {
  std::string account;
  std::string password;
};

class CredentialStore {
 public:
  // ok, or why not (the store cannot be reached, refused, ...).
  using Stored = std::function<void(bool ok, const std::string& error)>;
  // The credential, or nothing; `error` is empty when the store simply holds
  // none for the platform.
  using Found = std::function<void(std::optional<Credential> credential, const std::string& error)>;

  virtual ~CredentialStore() = default;
  // Keeps the password for (platform, account), over an older one for the
  // same pair.
  virtual void Store(const std::string& platform, const Credential& credential, Stored done) = 0;
  // The credential for `platform` stored last.
  virtual void FindLatest(const std::string& platform, Found done) = 0;
};

}  // namespace app
