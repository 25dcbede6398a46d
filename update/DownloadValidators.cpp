/*
 * Implements the three checks on a finished download and the loop that runs them. Each Refusal
 * returns a message built by Refused, or nullopt to pass. FirstRefusal asks the validators in
 * vector order and returns the first message, so later checks never run once one refuses. The
 * signature check maps the whole file rather than reading it.
 */
#include "update/DownloadValidators.h"

#include <glib.h>

#include "core/Ed25519.h"
#include "core/Paths.h"
#include "core/VersionOrder.h"

namespace update {
namespace {

// Lets unique_ptr release the mapping with g_mapped_file_unref, so every return after the mapping
// is made drops it.
struct MappedFileDeleter {
  void operator()(GMappedFile* f) const { g_mapped_file_unref(f); }
};

std::string Refused(const std::string& why) {
  return "Update refused:" + why;
}

}  // namespace

std::optional<std::string> SignatureValidator::Refusal(const std::string& path) const {
  if (!signature_.fetched) return Refused("no signature (" + signature_.problem + ")");
  // Checked before the exact-size test: FetchSignature keeps at most 65 bytes, so a 65-byte body
  // means the server sent more than 64.
  if (signature_.bytes.size() > app::kEd25519SignatureSize) return Refused("signature longer than 64 bytes");
  if (signature_.bytes.size() != app::kEd25519SignatureSize)
    return Refused("signature of " + std::to_string(signature_.bytes.size()) + " bytes, not 64");
  if (!app::IsEd25519PublicKey(publicKeyPem_)) return Refused("no usable update key in this build");
  // Mapped rather than read: Ed25519 signs the message as a whole, and a
  // build is several megabytes.
  GError* error = nullptr;
  std::unique_ptr<GMappedFile, MappedFileDeleter> file(g_mapped_file_new(path.c_str(), FALSE, &error));
  if (!file) {
    const std::string why = error ? error->message : "cannot read the download";
    g_clear_error(&error);
    return Refused(why);
  }
  const std::string_view bytes(g_mapped_file_get_contents(file.get()), g_mapped_file_get_length(file.get()));
  if (!app::Ed25519Verify(publicKeyPem_, bytes, signature_.bytes))
    return Refused("signature does not verify");
  return std::nullopt;
}

std::optional<std::string> MachineValidator::Refusal(const std::string& path) const {
  if (app::IsExecutableForThisMachine(path)) return std::nullopt;
  return Refused("not an executable for this machine");
}

std::optional<std::string> NewerVersionValidator::Refusal(const std::string& path) const {
  const std::string version = app::GetFileVersionText(path);
  // Passes only when strictly newer: an equal version, with a comparison result of 0, is refused.
  if (app::CompareVersions(version, runningVersion_) > 0) return std::nullopt;
  return Refused("version " + version + " is not newer than " + runningVersion_);
}

std::optional<std::string> FirstRefusal(const std::vector<std::unique_ptr<DownloadValidator>>& validators,
                                        const std::string& path) {
  for (const auto& v : validators) {
    if (auto refusal = v->Refusal(path)) return refusal;
  }
  return std::nullopt;
}

}  // namespace update
