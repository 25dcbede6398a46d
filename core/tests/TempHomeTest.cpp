// The tests' temporary home puts the environment back as it found it, so one
// test's home never leaks into the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TempHome.h"

namespace {

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(TempHome, PutsTheEnvironmentBackAndRemovesItsFolder) {
  const auto home = Env("HOME");
  const auto config = Env("XDG_CONFIG_HOME");
  const auto desktop = Env("XDG_DESKTOP_DIR");
  ::setenv("XDG_CONFIG_HOME", "/config/before", 1);
  ::unsetenv("XDG_DESKTOP_DIR");
  std::filesystem::path root;
  {
    testing_support::TempHome temp;
    root = temp.root();
    EXPECT_EQ(Env("HOME"), root.string());
    EXPECT_EQ(Env("XDG_CONFIG_HOME"), (root / "config").string());
    EXPECT_EQ(Env("XDG_DESKTOP_DIR"), (root / "Desktop").string());
    EXPECT_TRUE(std::filesystem::is_directory(root / "data"));
  }
  EXPECT_EQ(Env("HOME"), home);
  EXPECT_EQ(Env("XDG_CONFIG_HOME"), "/config/before");
  EXPECT_EQ(Env("XDG_DESKTOP_DIR"), std::nullopt) << "a variable that was unset is unset again";
  EXPECT_FALSE(std::filesystem::exists(root));

  // This process's other tests keep their own settings.
  config ? ::setenv("XDG_CONFIG_HOME", config->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  desktop ? ::setenv("XDG_DESKTOP_DIR", desktop->c_str(), 1) : ::unsetenv("XDG_DESKTOP_DIR");
}

}  // namespace
