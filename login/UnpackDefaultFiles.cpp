/*
 * Unpacks the zip archive embedded in the launcher's resources into the data folder's "res" folder
 * once, guarded by a marker in the settings file. The marker is read first, then the archive is
 * extracted and a leftover data.zip is removed. The marker is written last. An existing settings
 * file in the archive is skipped, so the player's copy survives.
 */
#include "login/UnpackDefaultFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/FileOps.h"
#include "core/IniFile.h"
#include "core/Resources.h"
#include "core/StringTable.h"
#include "core/Text.h"
#include "login/ZipArchive.h"

namespace login {
namespace {

constexpr unsigned kDefaultFilesArchive = 269;
constexpr const char* kSettingsName = "systemset.ini";

void ExtractAll(const std::string& targetFolder) {
  const platform::ResourceBytes archive = platform::LoadResource("zip", kDefaultFilesArchive);
  if (archive.empty()) return;
  ZipArchive zip;
  if (zip.OpenFromMemory(archive.data(), archive.size()) != ZipResult::Ok) return;
  zip.SetTargetFolder(targetFolder);
  const int count = zip.EntryCount();
  for (int i = 0; i < count; ++i) {
    ZipEntryInfo info;
    // An entry whose info cannot be read is skipped; the rest are still extracted.
    if (zip.EntryInfo(i, info) != ZipResult::Ok) continue;
    // The settings file is the player's once it exists.
    if (info.name == kSettingsName && platform::PathExists(targetFolder + "/" + info.name)) continue;
    zip.ExtractEntry(i, info.name);
  }
  zip.Close();
}

}  // namespace

void UnpackDefaultFiles(const std::string& basePath) {
  const std::string target = basePath + "/res";
  // The same file the settings functions use: data folder + "res//systemset.ini".
  const std::string settings = basePath + "/" + app::LoadString(app::IDS_SETTINGS_FILE);
  const auto start = app::ini::ReadValue(settings, "Setting", "start");
  // A missing key becomes "-1", which never equals the marker, so a fresh data folder gets
  // unpacked.
  if (app::LeadingInteger(start.value_or("-1")) == kUnpackedMarker) return;

  if (!platform::PathExists(target)) ::mkdir(target.c_str(), 0755);
  ExtractAll(target);
  const std::string leftover = target + "/data.zip";
  if (platform::PathExists(leftover)) ::unlink(leftover.c_str());
  app::ini::WriteValue(settings, "Setting", "start", std::to_string(kUnpackedMarker));
}

}  // namespace login
