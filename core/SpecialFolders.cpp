/*
 * Resolves user folders in a fixed order: an absolute XDG environment value, then GLib's user-dirs
 * lookup, then a folder under home. Each result has its trailing slashes stripped.
 */
#include "core/SpecialFolders.h"

#include <glib.h>

#include <cstdlib>

namespace platform {
namespace {

std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

std::string DesktopFolder() {
  // A value that does not start with "/" is ignored and the lookup falls through to GLib.
  if (const char* env = std::getenv("XDG_DESKTOP_DIR"); env && env[0] == '/')
    return WithoutTrailingSlash(env);
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP); dir && *dir) {
    return WithoutTrailingSlash(dir);
  }
  return WithoutTrailingSlash(std::string(g_get_home_dir()) + "/Desktop");
}

std::string PicturesFolder() {
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/')
    return WithoutTrailingSlash(env);
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); dir && *dir) {
    return WithoutTrailingSlash(dir);
  }
  return WithoutTrailingSlash(std::string(g_get_home_dir()) + "/Pictures");
}

std::string ProgramsFolder() {
  // GLib's data folder already honours $XDG_DATA_HOME; "applications" is appended after trimming.
  return WithoutTrailingSlash(g_get_user_data_dir()) + "/applications";
}

}  // namespace platform
