#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/Paths.h"
#include "core/tests/AppTestHome.h"

using namespace app;
namespace fs = std::filesystem;
using testing_support::BuildPath;
using testing_support::WriteFile;

TEST(Paths, DataFolderIsWorkedOutOnceAndKept) {
  const auto& home = AppHome();
  const std::string expected = (home.data() / "Vex" / "mrln").string() + "/";
  EXPECT_EQ(GetDataFolder(), expected);
  EXPECT_FALSE(fs::exists(expected)) << "asking for the folder must not create it";
  fs::create_directories(expected);
  ::setenv("XDG_DATA_HOME", "/elsewhere", 1);
  EXPECT_EQ(GetDataFolder(), expected);
  ::setenv("XDG_DATA_HOME", home.data().c_str(), 1);
}

TEST(Paths, FileVersionText) {
  const auto& home = AppHome();
  WriteFile(home.root() / "plain.txt", "not an executable");
  WriteFile(home.root() / "short",
            "\x7f"
            "EL");
  WriteFile(home.root() / "truncated-elf", std::string("\x7f"
                                                       "ELF\x02\x01\x01",
                                                       7) +
                                               std::string(40, '\xff'));
  struct {
    fs::path path;
    const char* text;
  } rows[] = {
      {BuildPath("bin/mirelune-launcher"), "1.0.0.0"},
      {BuildPath("tests/two_version_notes"), "1.0.0.02.5.0.1"},  // two translations, joined
      {"/bin/true", kNoVersionText},                             // ELF without our note
      {home.root() / "plain.txt", kNoVersionText},
      {home.root() / "short", kNoVersionText},
      {home.root() / "truncated-elf", kNoVersionText},
      {home.root() / "missing", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(GetFileVersionText(r.path.string()), r.text) << r.path;
}

TEST(Paths, IsFolderEmpty) {
  const fs::path base = AppHome().root() / "empty-test";
  fs::create_directories(base / "empty");
  fs::create_directories(base / "nested" / "sub");
  WriteFile(base / "withfile" / ".hidden", "x");
  WriteFile(base / "afile", "x");
  EXPECT_TRUE(IsFolderEmpty((base / "empty").string()));
  EXPECT_FALSE(IsFolderEmpty((base / "nested").string()));  // only an empty subfolder
  EXPECT_FALSE(IsFolderEmpty((base / "withfile").string()));
  EXPECT_TRUE(IsFolderEmpty((base / "missing").string()));
  EXPECT_TRUE(IsFolderEmpty((base / "afile").string()));  // cannot be listed
}
