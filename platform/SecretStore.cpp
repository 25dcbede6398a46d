/*
 * Saves and finds login passwords in the session keyring through libsecret's asynchronous password
 * calls. Store writes one item under the login schema, keyed by platform address and account.
 * FindLatest first searches every item for a platform and picks the most recently modified one. It
 * then looks up that item's password. Each call carries a heap record that is released into the
 * callback's data and reclaimed by a unique_ptr there, so an answer still reaches the caller after
 * the store object is gone. Without a session bus, both methods answer at once with an error.
 */
#include "platform/SecretStore.h"

#include <glib.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "core/GLibPtr.h"
#include "core/SessionBus.h"

namespace platform {

namespace {

// Falls back to a fixed text when there is no error or it has no message.
std::string MessageOf(GError* error) {
  return error && error->message ? error->message : "unknown error";
}

// The caller's callbacks travel with the calls; the store object itself may
// be gone by the time an answer comes.
struct StoreCall {
  app::CredentialStore::Stored done;
};
struct FindCall {
  std::string platform;
  app::CredentialStore::Found done;
  std::string account;
};

void OnLookedUp(GObject*, GAsyncResult* result, gpointer data) {
  // Owning the record here frees it on every return path.
  std::unique_ptr<FindCall> call(static_cast<FindCall*>(data));
  GError* raw = nullptr;
  gchar* password = secret_password_lookup_finish(result, &raw);
  GErrorPtr error(raw);
  // A null password without an error means no item matched; the empty message tells this apart
  // from a failure.
  if (!password) {
    call->done(std::nullopt, error ? MessageOf(error.get()) : std::string());
    return;
  }
  app::Credential credential{call->account, password};
  secret_password_free(password);
  call->done(std::move(credential), "");
}

void OnSearched(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<FindCall> call(static_cast<FindCall*>(data));
  GError* raw = nullptr;
  GList* items = secret_password_search_finish(result, &raw);
  GErrorPtr error(raw);
  if (error) {
    call->done(std::nullopt, MessageOf(error.get()));
    return;
  }
  // The newest item names the account the player used last.
  guint64 newest = 0;
  // Items without an account attribute are skipped. Since the first accepted item needs no
  // comparison and ties use >=, the later item in the list wins a tie: timestamps 100 for account
  // a, then 100 for b, pick b.
  bool found = false;
  for (GList* it = items; it; it = it->next) {
    auto* item = SECRET_RETRIEVABLE(it->data);
    GHashTable* attributes = secret_retrievable_get_attributes(item);
    const auto* account = static_cast<const char*>(g_hash_table_lookup(attributes, kSecretAccountAttribute));
    const guint64 modified = secret_retrievable_get_modified(item);
    if (account && (!found || modified >= newest)) {
      newest = modified;
      call->account = account;
      found = true;
    }
    // The attribute table comes back referenced, so each one is released inside the loop.
    g_hash_table_unref(attributes);
  }
  g_list_free_full(items, g_object_unref);
  if (!found) {
    call->done(std::nullopt, "");
    return;
  }
  // The strings are copied first because argument evaluation order is unspecified, and
  // call->platform would otherwise be read through an already released pointer.
  const std::string platformAddress = call->platform;
  const std::string account = call->account;
  // The same record, now holding the chosen account, is handed on to OnLookedUp.
  secret_password_lookup(LoginSecretSchema(), nullptr, &OnLookedUp, call.release(), kSecretPlatformAttribute,
                         platformAddress.c_str(), kSecretAccountAttribute, account.c_str(), nullptr);
}

class SecretStore : public app::CredentialStore {
 public:
  void Store(const std::string& platformAddress, const app::Credential& credential, Stored done) override {
    // Here the callback runs before Store returns, not later from the main loop.
    if (!SessionBusRunning()) return done(false, "no session bus");
    const std::string label = "Mirelune: " + credential.account + " @ " + platformAddress;
    auto call = std::make_unique<StoreCall>(StoreCall{std::move(done)});
    // The unary plus turns the captureless lambda into the plain function pointer libsecret
    // expects.
    secret_password_store(
        LoginSecretSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), credential.password.c_str(), nullptr,
        +[](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<StoreCall> call(static_cast<StoreCall*>(data));
          GError* raw = nullptr;
          const gboolean ok = secret_password_store_finish(result, &raw);
          GErrorPtr error(raw);
          call->done(ok, ok ? std::string() : MessageOf(error.get()));
        },
        call.release(), kSecretPlatformAttribute, platformAddress.c_str(), kSecretAccountAttribute,
        credential.account.c_str(), nullptr);
  }

  void FindLatest(const std::string& platformAddress, Found done) override {
    if (!SessionBusRunning()) return done(std::nullopt, "no session bus");
    auto call = std::make_unique<FindCall>(FindCall{platformAddress, std::move(done), {}});
    // ALL returns every match rather than only the first, and UNLOCK asks for locked items to be
    // unlocked.
    secret_password_search(
        LoginSecretSchema(), static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK),
        nullptr, &OnSearched, call.release(), kSecretPlatformAttribute, platformAddress.c_str(), nullptr);
  }
};

}  // namespace

std::shared_ptr<app::CredentialStore> MakeSecretStore() {
  return std::make_shared<SecretStore>();
}

}  // namespace platform
