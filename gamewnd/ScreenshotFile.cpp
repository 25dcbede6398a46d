/*
 * Builds timestamped screenshot names and writes a PNG under the first free name. It uses
 * exclusive creation, so an existing file is never opened. A failed write removes the file it just
 * created.
 */
#include "gamewnd/ScreenshotFile.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/FileOps.h"
#include "core/SpecialFolders.h"
#include "core/UniqueFd.h"

namespace gamewnd {
namespace {

// More pictures in one second than anyone takes by hand.
constexpr int kMaxSuffix = 999;

}  // namespace

std::string ScreenshotFileName(const std::tm& t, int n) {
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
  std::snprintf(name, sizeof name, "Mirelune-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  std::string out = name;
  if (n > 0) out += "-" + std::to_string(n);
  return out + ".png";
}

std::string ScreenshotFolder() {
  return platform::PicturesFolder() + "/Mirelune";
}

std::string SaveScreenshot(const std::string& folder, std::time_t when, std::string_view png) {
  if (png.empty() || g_mkdir_with_parents(folder.c_str(), 0755) != 0) return {};
  std::tm local{};
  if (!::localtime_r(&when, &local)) return {};
  // Tries suffixes 0 to 999, which is 1000 names; when all of them exist, it returns empty.
  for (int n = 0; n <= kMaxSuffix; ++n) {
    const std::string path = folder + "/" + ScreenshotFileName(local, n);
    // O_EXCL: a name that exists, or comes into being meanwhile, is left alone.
    platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // Only EEXIST moves on to the next suffix; any other open error ends the attempt.
    if (!fd.valid() && errno == EEXIST) continue;
    if (!fd.valid()) return {};
    if (platform::WriteAll(fd.get(), png.data(), png.size()) && ::fsync(fd.get()) == 0) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

}  // namespace gamewnd
