#pragma once
// The system keyring (freedesktop Secret Service through libsecret) as the
// launcher's credential store. Items carry a schema of the launcher's own,
// keyed by the platform address and the account, so no other program's
// passwords are ever read.
#include <libsecret/secret.h>

#include <memory>

#include "core/CredentialStore.h"

namespace platform {

inline constexpr const char* kSecretSchemaName = "com.vex.mrln.Login";
inline constexpr const char* kSecretPlatformAttribute = "platform";
inline constexpr const char* kSecretAccountAttribute = "account";

// The schema the launcher's items are stored under; inline, so that a
// program can read them without linking the store.
inline const SecretSchema* LoginSecretSchema() {
  static const SecretSchema schema = {kSecretSchemaName,
                                      SECRET_SCHEMA_NONE,
                                      {
                                          {kSecretPlatformAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {kSecretAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// The keyring of the session. Without a session bus it answers every call
// with an error at once: it never starts a bus of its own.
std::shared_ptr<app::CredentialStore> MakeSecretStore();

}  // namespace platform
