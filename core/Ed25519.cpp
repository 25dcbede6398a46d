/*
 * Wraps OpenSSL's one-shot EVP sign and verify calls for Ed25519. Every entry point parses its PEM
 * key through ReadKey, which rejects empty or oversized texts and every key type other than
 * Ed25519. Failures come back as false or nothing. Owning pointers free the key, the memory BIO
 * and the digest context on every path.
 */
#include "core/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace app {
namespace {

struct BioDeleter {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

std::unique_ptr<BIO, BioDeleter> MemoryBio(std::string_view pem) {
  // ReadKey's 64 KiB cap keeps the size within int. The BIO reads `pem` in place and lives only
  // inside ReadKey.
  return std::unique_ptr<BIO, BioDeleter>(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
}

// Only Ed25519 keys count: an RSA or EC key in the same PEM form must not
// quietly change what a signature means.
KeyPtr ReadKey(std::string_view pem, bool isPrivate) {
  // Empty text and text over 64 KiB are refused before OpenSSL parses anything.
  if (pem.empty() || pem.size() > 64 * 1024) return nullptr;
  auto bio = MemoryBio(pem);
  if (!bio) return nullptr;
  KeyPtr key(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                       : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
  return key;
}

}  // namespace

bool IsEd25519PublicKey(std::string_view publicKeyPem) {
  return ReadKey(publicKeyPem, false) != nullptr;
}

bool Ed25519Verify(std::string_view publicKeyPem, std::string_view message, std::string_view signature) {
  // A signature of the wrong length is refused before the key is parsed.
  if (signature.size() != kEd25519SignatureSize) return false;
  const KeyPtr key = ReadKey(publicKeyPem, false);
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!key || !ctx) return false;
  // Ed25519 takes no digest of its own: the whole message goes in at once.
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // Only a result of 1 counts; a bad signature (0) and errors (negative) both give false.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

std::optional<std::string> Ed25519Sign(std::string_view privateKeyPem, std::string_view message) {
  const KeyPtr key = ReadKey(privateKeyPem, true);
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!key || !ctx) return std::nullopt;
  if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
  // The buffer is sized to 64 bytes in advance, and the check after signing rejects any other
  // output length.
  std::string signature(kEd25519SignatureSize, '\0');
  size_t size = signature.size();
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
      size != kEd25519SignatureSize)
    return std::nullopt;
  return signature;
}

}  // namespace app
