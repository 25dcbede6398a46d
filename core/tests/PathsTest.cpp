/*
 * Checks the launcher's path helpers. It covers the fixed layout of folders and entry files built
 * from four base folders, and the process-wide layout that is worked out once from the test home.
 * It also covers reading the version text of an executable, deciding whether a folder counts as
 * empty, and taking the folder part of a path. The tests that touch disk work inside AppHome's
 * temporary folders, so the player's real home is never read or changed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/FileOps.h"
#include "core/InstallLayout.h"
#include "core/Paths.h"
#include "core/tests/AppTestHome.h"

using namespace app;
namespace fs = std::filesystem;
using testing_support::BuildPath;
using testing_support::WriteFile;

TEST(InstallLayout, EveryPathOfTheLauncher) {
  // For takes the data, config, desktop and applications folders in that order. The expected
  // strings are compared as plain text, not as normalized paths, so the double slash in
  // settingsFile is part of the contract.
  const InstallLayout l = InstallLayout::For("/d", "/c", "/desk", "/d/applications");
  const std::pair<std::string, std::string> rows[] = {
      {l.appDataFolder, "/d"},
      {l.platformFolder, "/d/Vex"},
      {l.dataFolder, "/d/Vex/mrln"},
      {l.resFolder, "/d/Vex/mrln/res"},
      {l.settingsFile, "/d/Vex/mrln/res//systemset.ini"},
      {l.logFile, "/d/Vex/mrln/res/update.log"},
      {l.cacheFolder, "/d/cache"},
      {l.downloadFile, "/d/cache/mrlntmp"},
      {l.uninstallCopy, "/d/cache/mrlntmpu"},
      {l.webCacheBelowAppData, "Vex/mrln/webcache"},
      {l.webCacheFolder, "/d/Vex/mrln/webcache"},
      {l.webDataFolder, "/d/Vex/mrln/webdata"},
      {l.DesktopEntryPath(), "/desk/Vex《Mirelune》.desktop"},
      {l.GameEntryPath(), "/d/applications/Vex/Mirelune/Mirelune.desktop"},
      {l.UninstallEntryPath(), "/d/applications/Vex/Mirelune/卸载-Mirelune.desktop"},
      {l.autostartEntry, "/c/autostart/mirelune-launcher.desktop"},
      {l.InstalledProgram("/opt/x/bin/mirelune-launcher"), "/d/Vex/mrln/mirelune-launcher"},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so every wrong row is reported and not only the first.
  for (const auto& [got, want] : rows) EXPECT_EQ(got, want);
}

// Current is computed on first use and cached for the process.
TEST(InstallLayout, WorkedOutOnceAndKept) {
  const auto& home = AppHome();
  const std::string expected = (home.data() / "Vex" / "mrln").string();
  EXPECT_EQ(InstallLayout::Current().dataFolder, expected);
  EXPECT_EQ(InstallLayout::Current().DesktopEntryPath(),
            (home.root() / "Desktop" / "Vex《Mirelune》.desktop").string());
  // Checked before create_directories, so the existence check proves that Current only names the
  // folder.
  EXPECT_FALSE(fs::exists(expected)) << "asking for the folder must not create it";
  fs::create_directories(expected);
  ::setenv("XDG_DATA_HOME", "/elsewhere", 1);
  // XDG_DATA_HOME now points elsewhere, yet the cached dataFolder is unchanged; the next line
  // restores the variable for later tests.
  EXPECT_EQ(InstallLayout::Current().dataFolder, expected);
  ::setenv("XDG_DATA_HOME", home.data().c_str(), 1);
}

TEST(Paths, FileVersionText) {
  const auto& home = AppHome();
  WriteFile(home.root() / "plain.txt", "not an executable");
  // Only the first three bytes of the ELF magic, so the file must not be taken for an executable.
  WriteFile(home.root() / "short",
            "\x7f"
            "EL");
  // Starts like an ELF file, then holds only filler bytes; reading it must not run past the end of
  // the data.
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
  // kNoVersionText is returned for any readable file without the note, and the empty string only
  // when the file cannot be read. Two notes are joined with no separator.
  for (const auto& r : rows) EXPECT_EQ(GetFileVersionText(r.path.string()), r.text) << r.path;
}

TEST(Paths, IsFolderEmpty) {
  const fs::path base = AppHome().root() / "empty-test";
  fs::create_directories(base / "empty");
  fs::create_directories(base / "nested" / "sub");
  WriteFile(base / "withfile" / ".hidden", "x");
  WriteFile(base / "afile", "x");
  EXPECT_TRUE(IsFolderEmpty((base / "empty").string()));
  // Any entry makes a folder non-empty, even an empty subfolder or a hidden file.
  EXPECT_FALSE(IsFolderEmpty((base / "nested").string()));  // only an empty subfolder
  EXPECT_FALSE(IsFolderEmpty((base / "withfile").string()));
  EXPECT_TRUE(IsFolderEmpty((base / "missing").string()));
  // A path that cannot be listed counts as empty, whether it is missing or a regular file.
  EXPECT_TRUE(IsFolderEmpty((base / "afile").string()));  // cannot be listed
}

// The folder of a path right below the root is the root itself, not "".
TEST(FileOps, FolderOfAPath) {
  const std::pair<std::string, std::string> rows[] = {
      {"/a/b/c", "/a/b"}, {"/x", "/"}, {"/", "/"}, {"a/b", "a"}, {"x", "."},
  };
  // The folder of "/x" is "/", "/" stays "/", and a bare name with no slash gives ".".
  for (const auto& [path, folder] : rows) EXPECT_EQ(platform::FolderOf(path), folder) << path;
}
