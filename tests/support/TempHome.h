#pragma once
// A throw-away home for tests: HOME and the XDG folders point into a fresh
// temporary folder. When the object goes away the folder is removed and the
// variables are as they were before (unset again where they were unset).
// GLib reads the home and data folders once per process: a test executable
// whose code asks GLib shares one TempHome for all its tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class TempHome {
 public:
  TempHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mrln-home-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    for (const char* sub : {"data", "cache", "config", "Desktop"})
      std::filesystem::create_directories(root_ / sub);
    Set("HOME", root_);
    Set("XDG_DATA_HOME", root_ / "data");
    Set("XDG_CACHE_HOME", root_ / "cache");
    Set("XDG_CONFIG_HOME", root_ / "config");
    Set("XDG_DESKTOP_DIR", root_ / "Desktop");
  }
  ~TempHome() {
    // Last set, first restored: a name set twice gets its first value back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path data() const { return root_ / "data"; }

 private:
  void Set(const char* name, const std::filesystem::path& value) {
    const char* before = std::getenv(name);
    saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
  }

  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& data) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << data;
}

// Path of a file the build produced (tests get MRLN_BUILD_DIR from CTest).
inline std::filesystem::path BuildPath(const std::string& rel) {
  const char* dir = std::getenv("MRLN_BUILD_DIR");
#ifdef MRLN_TEST_BUILD_DIR
  if (!dir) dir = MRLN_TEST_BUILD_DIR;
#endif
  return std::filesystem::path(dir ? dir : ".") / rel;
}

}  // namespace testing_support
