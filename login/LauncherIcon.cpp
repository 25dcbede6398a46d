/*
 * Writes the launcher's embedded icon resource into a folder under a name whose extension matches
 * its format, and later finds whichever of the two names exists. The write is skipped when the
 * file already holds identical bytes. WriteLauncherIcon and LauncherIconPath share only the two
 * file names, so both must stay in step.
 */
#include "login/LauncherIcon.h"

#include <cstring>

#include "core/FileOps.h"
#include "core/Resources.h"

namespace login {
namespace {

constexpr unsigned kLauncherIcon = 273;

// The file name follows the format, so that icon loaders that go by the
// extension read it right.
std::string IconFileName(const platform::ResourceBytes& bytes) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first, so a resource shorter than the signature is never read past its
  // end; anything that does not match is named .ico.
  const bool png = bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0;
  return png ? "mirelune-launcher.png" : "mirelune-launcher.ico";
}

bool SameContent(const std::string& path, const platform::ResourceBytes& bytes) {
  const auto read = platform::ReadWholeFile(path);
  // A missing or unreadable file counts as different, so the icon gets written.
  if (!read) return false;
  const std::string& current = *read;
  return current.size() == bytes.size() && std::memcmp(current.data(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

void WriteLauncherIcon(const std::string& resFolder) {
  const platform::ResourceBytes icon = platform::LoadResource("icon", kLauncherIcon);
  if (icon.empty()) return;
  const std::string path = resFolder + "/" + IconFileName(icon);
  if (SameContent(path, icon)) return;
  platform::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(icon.data()), icon.size()), 0644);
}

std::string LauncherIconPath(const std::string& resFolder) {
  for (const char* name : {"mirelune-launcher.png", "mirelune-launcher.ico"}) {
    const std::string path = resFolder + "/" + name;
    if (platform::PathExists(path)) return path;
  }
  return {};
}

}  // namespace login
