#pragma once
// Ed25519 signatures (RFC 8032, the "pure" one-shot form) over whole byte
// strings, through OpenSSL's EVP interface. The keys are PEM texts as
// `openssl genpkey -algorithm ed25519` and `openssl pkey -pubout` write them;
// a signature is the 64 raw bytes that `openssl pkeyutl -sign -rawin` writes.
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr size_t kEd25519SignatureSize = 64;

// True only when `publicKeyPem` is an Ed25519 public key and `signature` is
// its valid signature of `message`.
bool Ed25519Verify(std::string_view publicKeyPem, std::string_view message, std::string_view signature);

// True when `publicKeyPem` holds a usable Ed25519 public key.
bool IsEd25519PublicKey(std::string_view publicKeyPem);

// The signature of `message` with the private key in `privateKeyPem`;
// nothing when the key is not an Ed25519 private key.
std::optional<std::string> Ed25519Sign(std::string_view privateKeyPem, std::string_view message);

}  // namespace app
