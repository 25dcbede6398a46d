#pragma once
// A throw-away home for tests: HOME and the XDG folders point into a fresh
// temporary folder that is removed again when the object goes away.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

class TempHome {
 public:
  TempHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mrln-home-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    for (const char* sub : {"data", "cache", "config", "Desktop"})
      std::filesystem::create_directories(root_ / sub);
    ::setenv("HOME", root_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DESKTOP_DIR", (root_ / "Desktop").c_str(), 1);
  }
  ~TempHome() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path data() const { return root_ / "data"; }

 private:
  std::filesystem::path root_;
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
