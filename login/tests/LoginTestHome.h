#pragma once
#include <filesystem>
#include <string>

#include "tests/support/TempHome.h"

// GLib works out the home and data folders once per process, so every test of
// one executable shares a temporary home, set up before the first call; each
// test works in a folder of its own inside it.
inline testing_support::TempHome& LoginHome() {
  static testing_support::TempHome home;
  return home;
}

inline std::filesystem::path FreshFolder(const std::string& name) {
  const auto dir = LoginHome().root() / "work" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A file of the source tree (the build passes its place in).
inline std::filesystem::path SourcePath(const std::string& rel) {
  return std::filesystem::path(MRLN_TEST_SOURCE_DIR) / rel;
}
