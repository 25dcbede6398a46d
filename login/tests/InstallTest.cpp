// Installing and uninstalling with real processes in temporary homes: the
// first-run probes (builds of three versions that run the setup) and the
// launcher itself in its uninstall modes.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/VersionOrder.h"
#include "login/FirstRunSetup.h"
#include "login/tests/DesktopFileValidate.h"
#include "tests/support/DefaultSettings.h"
#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using testing_support::BuildPath;
using testing_support::ReadFile;
using testing_support::TempHome;
using testing_support::WriteFile;

namespace {

const std::string& kDefaults = testing_support::kDefaultSettings;

// Runs a program without a display and returns its exit status; every other
// process it leaves behind is waited for and counted in *others.
int RunProcess(const fs::path& exe, const std::vector<std::string>& args, int* others = nullptr) {
  testing_support::SubreaperScope reaper;
  const pid_t pid = testing_support::Launch(exe, args);
  int status = -1, extra = 0;
  for (const auto& p : testing_support::ReapAll(10)) {  // a second stage may still be running
    if (p.pid == pid)
      status = p.status;
    else
      ++extra;
  }
  if (others) *others = extra;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The argument vector a desktop builds from an entry's Exec= line.
std::vector<std::string> ExecArgv(const fs::path& entry) {
  g_autoptr(GKeyFile) kf = g_key_file_new();
  if (!g_key_file_load_from_file(kf, entry.c_str(), G_KEY_FILE_NONE, nullptr)) return {"<unreadable>"};
  g_autofree gchar* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
  g_auto(GStrv) argv = nullptr;
  if (!exec || !g_shell_parse_argv(exec, nullptr, &argv, nullptr)) return {"<bad Exec>"};
  return std::vector<std::string>(argv, argv + g_strv_length(argv));
}

std::string EntryKey(const fs::path& entry, const char* key) {
  g_autoptr(GKeyFile) kf = g_key_file_new();
  if (!g_key_file_load_from_file(kf, entry.c_str(), G_KEY_FILE_NONE, nullptr)) return {};
  g_autofree gchar* v = g_key_file_get_string(kf, "Desktop Entry", key, nullptr);
  return v ? v : "";
}

ino_t Inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "CST-8", 1);
    dataFolder = home.data() / "Vex" / "mrln";
    res = dataFolder / "res";
    installed = dataFolder / "mirelune-launcher";
    desktopEntry = home.root() / "Desktop" / "Vex《Mirelune》.desktop";
    menu = home.data() / "applications" / "Vex" / "Mirelune";
    gameEntry = menu / "Mirelune.desktop";
    uninstallEntry = menu / "卸载-Mirelune.desktop";
    autostartEntry = home.root() / "config" / "autostart" / "mirelune-launcher.desktop";
  }
  void SetAutostart(const char* value) {
    ASSERT_TRUE(app::ini::WriteValue((res / "systemset.ini").string(), "Setting", "autostart", value));
  }

  // Puts a build where a player would have downloaded it and starts it.
  void StartBuild(const char* probe, const std::string& folder = "Downloads") {
    const fs::path copy = home.root() / folder / "mirelune-launcher";
    fs::create_directories(copy.parent_path());
    fs::copy_file(BuildPath(std::string("tests/") + probe), copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(RunProcess(copy, {}), 0);
  }

  TempHome home;
  fs::path dataFolder, res, installed, desktopEntry, menu, gameEntry, uninstallEntry, autostartEntry;
};

TEST_F(Install, AFreshHomeGetsFoldersDefaultsEntriesAndTheInstalledCopy) {
  StartBuild("first_run_probe");
  EXPECT_TRUE(fs::is_directory(home.data() / "Vex"));
  EXPECT_EQ(ReadFile(res / "systemset.ini"), kDefaults + "start=1001\r\n");
  EXPECT_EQ(fs::file_size(res / "uninstall.ico"), 1150u);
  struct stat st {};
  ASSERT_EQ(::stat((res / "uninstall.ico").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1385090920);  // stored 2013-11-22 11:28:40, local time UTC+8

  const std::vector<std::string> game{installed.string(), "1"};
  EXPECT_EQ(ExecArgv(desktopEntry), game);
  EXPECT_EQ(ExecArgv(gameEntry), game);
  EXPECT_EQ(ExecArgv(uninstallEntry), (std::vector<std::string>{installed.string(), "-u"}));
  EXPECT_EQ(EntryKey(uninstallEntry, "Icon"), (res / "uninstall.ico").string());
  EXPECT_EQ(EntryKey(desktopEntry, "Name"), "Vex《Mirelune》");
  // the launcher's own icon, written into "res" for the game entries
  const fs::path icon = res / "mirelune-launcher.png";
  EXPECT_EQ(ReadFile(icon).substr(1, 3), "PNG");
  EXPECT_EQ(EntryKey(desktopEntry, "Icon"), icon.string());
  EXPECT_EQ(EntryKey(gameEntry, "Icon"), icon.string());

  for (const fs::path& entry : {desktopEntry, gameEntry, uninstallEntry})
    EXPECT_EQ(DesktopFileComplaints(entry), "") << entry;

  EXPECT_EQ(ReadFile(installed), ReadFile(BuildPath("tests/first_run_probe")));
  ASSERT_EQ(::stat(installed.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// Installed from the package, the launcher is the package manager's: no
// per-user copy and no menu or uninstall entries of its own (the package
// has its menu entry); the player's desktop entry starts the packaged
// program by its themed icon. A per-user copy started later still installs
// itself as before.
TEST_F(Install, APackagedLauncherGetsTheDefaultsAndADesktopEntryOnly) {
  const fs::path prefix = home.root() / "package" / "usr";
  const fs::path packaged = prefix / "games" / "mirelune-launcher";  // where the .deb puts it
  fs::create_directories(packaged.parent_path());
  fs::copy_file(BuildPath("tests/first_run_probe"), packaged);
  WriteFile(prefix / "share" / "metainfo" / (std::string(MRLN_APP_ID) + ".metainfo.xml"), "<component/>");
  ASSERT_EQ(RunProcess(packaged, {}), 0);

  EXPECT_EQ(ReadFile(res / "systemset.ini"), kDefaults + "start=1001\r\n");
  EXPECT_FALSE(fs::exists(installed));
  EXPECT_FALSE(fs::exists(gameEntry));
  EXPECT_FALSE(fs::exists(uninstallEntry));
  EXPECT_EQ(ExecArgv(desktopEntry), (std::vector<std::string>{packaged.string(), "1"}));
  EXPECT_EQ(EntryKey(desktopEntry, "Icon"), "mirelune-launcher");
  EXPECT_EQ(DesktopFileComplaints(desktopEntry), "");
  SetAutostart("1");
  ASSERT_EQ(RunProcess(packaged, {}), 0);
  EXPECT_EQ(ExecArgv(autostartEntry), std::vector<std::string>{packaged.string()});
  EXPECT_EQ(DesktopFileComplaints(autostartEntry), "");
  EXPECT_FALSE(fs::exists(installed));

  // Without the package's metainfo beside it, the same program is a copy
  // like any other.
  StartBuild("first_run_probe");
  EXPECT_TRUE(fs::exists(installed));
  EXPECT_EQ(ExecArgv(gameEntry), (std::vector<std::string>{installed.string(), "1"}));
  EXPECT_EQ(ExecArgv(desktopEntry), (std::vector<std::string>{packaged.string(), "1"}));  // left alone
}

TEST_F(Install, ALaterStartCopiesNothingAndLeavesTheDesktopEntryAlone) {
  StartBuild("first_run_probe");
  const ino_t before = Inode(installed);
  const fs::path renamed = home.root() / "Desktop" / "My game.desktop";
  fs::rename(desktopEntry, renamed);
  WriteFile(renamed, ReadFile(renamed) + "Comment=mine\n");
  const std::string renamedText = ReadFile(renamed);
  WriteFile(gameEntry, "broken");

  ASSERT_EQ(RunProcess(installed, {"1"}), 0);  // as the entries start it
  EXPECT_EQ(Inode(installed), before);
  EXPECT_EQ(ReadFile(renamed), renamedText);
  EXPECT_EQ(ExecArgv(desktopEntry), (std::vector<std::string>{installed.string(), "1"}));  // back again
  EXPECT_EQ(ExecArgv(gameEntry), (std::vector<std::string>{installed.string(), "1"}));     // rewritten

  WriteFile(desktopEntry, "[Desktop Entry]\nName=edited by the player\n");
  StartBuild("first_run_probe");
  EXPECT_EQ(ReadFile(desktopEntry), "[Desktop Entry]\nName=edited by the player\n");
  EXPECT_EQ(Inode(installed), before);
}

TEST_F(Install, ANewerBuildReplacesTheInstalledCopyAndAnOlderOneDoesNot) {
  StartBuild("first_run_probe");
  const ino_t v1 = Inode(installed);
  StartBuild("first_run_probe_older", "Older");
  EXPECT_EQ(Inode(installed), v1);
  EXPECT_EQ(app::GetFileVersionText(installed.string()), "1.0.0.0");
  StartBuild("first_run_probe_newer", "Newer");
  EXPECT_EQ(app::GetFileVersionText(installed.string()), "1.0.1.0");
  // an installed file without a version counts as 0 and is replaced
  WriteFile(installed, "#!/bin/sh\n");
  StartBuild("first_run_probe_older", "Older");
  EXPECT_EQ(app::GetFileVersionText(installed.string()), "0.9.9.9");
}

TEST_F(Install, ADeletedMarkerRestoresTheIconAndKeepsCustomSettings) {
  StartBuild("first_run_probe");
  const std::string custom = "[Setting]\r\nscreentoggle=Ctrl+Alt+H\r\n; note\r\nfullscreen=F12\r\n";
  WriteFile(res / "systemset.ini", custom);
  fs::remove(res / "uninstall.ico");
  StartBuild("first_run_probe");
  EXPECT_EQ(ReadFile(res / "systemset.ini"), custom + "start=1001\r\n");
  EXPECT_EQ(fs::file_size(res / "uninstall.ico"), 1150u);
}

TEST_F(Install, TheAutostartEntryFollowsTheSettingAtEveryStart) {
  StartBuild("first_run_probe");
  EXPECT_FALSE(fs::exists(autostartEntry));  // the default settings say 0

  SetAutostart("1");
  ASSERT_EQ(RunProcess(installed, {"1"}), 0);
  ASSERT_TRUE(fs::exists(autostartEntry));
  EXPECT_EQ(ExecArgv(autostartEntry), std::vector<std::string>{installed.string()});
  EXPECT_EQ(EntryKey(autostartEntry, "Name"), "Mirelune极速登录器");
  EXPECT_EQ(EntryKey(autostartEntry, "Icon"), (res / "mirelune-launcher.png").string());
  EXPECT_EQ(DesktopFileComplaints(autostartEntry), "");

  // An entry gone stale (another copy, an edit) is written again.
  const std::string good = ReadFile(autostartEntry);
  WriteFile(autostartEntry, "[Desktop Entry]\nType=Application\nName=x\nExec=/elsewhere\n");
  ASSERT_EQ(RunProcess(installed, {"1"}), 0);
  EXPECT_EQ(ReadFile(autostartEntry), good);

  SetAutostart("0");
  ASSERT_EQ(RunProcess(installed, {"1"}), 0);
  EXPECT_FALSE(fs::exists(autostartEntry));
  EXPECT_TRUE(fs::is_directory(autostartEntry.parent_path()));  // the folder is the desktop's
}

// ---- uninstall, second stage ---------------------------------------------

class Uninstall : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    StartBuild("first_run_probe");
    // The installed copy is the launcher itself, as after a real first run.
    fs::copy_file(BuildPath("bin/mirelune-launcher"), installed, fs::copy_options::overwrite_existing);
    copy = home.data() / "cache" / "mrlntmpu";
    fs::create_directories(copy.parent_path());
    fs::copy_file(BuildPath("bin/mirelune-launcher"), copy);
    trash = home.data() / "Trash";
  }
  bool InTrash(const std::string& name) const {
    return fs::exists(fs::symlink_status(trash / "files" / name)) &&
           fs::exists(trash / "info" / (name + ".trashinfo"));
  }
  fs::path copy, trash;
};

TEST_F(Uninstall, SecondStageTrashesEntriesAndResAndRemovesEmptyMenuFolders) {
  ASSERT_EQ(RunProcess(copy, {"-u", installed.string()}), 0);
  EXPECT_FALSE(fs::exists(installed));
  for (const fs::path& gone : {desktopEntry, gameEntry, uninstallEntry, res, menu, menu.parent_path()}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(InTrash(gone.filename().string())) << gone;
  }
  EXPECT_EQ(ReadFile(trash / "files" / "res" / "systemset.ini"), kDefaults + "start=1001\r\n");
  EXPECT_TRUE(fs::is_directory(dataFolder));  // emptied, not removed
  EXPECT_TRUE(fs::exists(copy));
}

TEST_F(Uninstall, SecondStageRemovesTheAutostartEntry) {
  SetAutostart("1");
  StartBuild("first_run_probe");
  ASSERT_TRUE(fs::exists(autostartEntry));
  ASSERT_EQ(RunProcess(copy, {"-u", installed.string()}), 0);
  EXPECT_FALSE(fs::exists(autostartEntry));
  EXPECT_FALSE(InTrash(autostartEntry.filename().string()));  // gone for good: it only echoed a setting
}

TEST_F(Uninstall, MenuFoldersHoldingOtherFilesStay) {
  WriteFile(menu / "Notes.desktop", "other");
  ASSERT_EQ(RunProcess(copy, {"-u", installed.string()}), 0);
  EXPECT_FALSE(fs::exists(gameEntry));
  EXPECT_EQ(ReadFile(menu / "Notes.desktop"), "other");
  EXPECT_TRUE(fs::is_directory(menu.parent_path()));

  // the platform folder alone holding something: the game folder goes, it stays
  StartBuild("first_run_probe");
  fs::remove(menu / "Notes.desktop");
  WriteFile(menu.parent_path() / "Other game", "other");
  ASSERT_EQ(RunProcess(copy, {"-u", installed.string()}), 0);
  EXPECT_FALSE(fs::exists(menu));
  EXPECT_TRUE(fs::exists(menu.parent_path() / "Other game"));
}

TEST_F(Uninstall, ARenamedDesktopEntryStays) {
  const fs::path renamed = home.root() / "Desktop" / "Mine.desktop";
  fs::rename(desktopEntry, renamed);
  ASSERT_EQ(RunProcess(copy, {"-u", installed.string()}), 0);
  EXPECT_TRUE(fs::exists(renamed));
}

TEST_F(Uninstall, AStrangersResFolderBesideTheArgumentIsNotTouched) {
  const fs::path elsewhere = home.root() / "Downloads" / "mirelune-launcher";
  WriteFile(home.root() / "Downloads" / "res" / "thesis.txt", "years of work");
  ASSERT_EQ(RunProcess(copy, {"-u", elsewhere.string()}), 0);
  EXPECT_EQ(ReadFile(home.root() / "Downloads" / "res" / "thesis.txt"), "years of work");
  EXPECT_TRUE(fs::exists(res));  // not the installed copy's folder either
  EXPECT_FALSE(InTrash("res"));
}

TEST_F(Uninstall, TheDataFolderIsRecognisedUnderAnotherSpelling) {
  // "-u" and a path with a doubled separator still names the data folder
  ASSERT_EQ(RunProcess(copy, {"-u", dataFolder.string() + "//mirelune-launcher"}), 0);
  EXPECT_FALSE(fs::exists(res));
  EXPECT_TRUE(InTrash("res"));
}

TEST_F(Uninstall, WithoutADisplayTheFirstStageCannotAskAndDoesNothing) {
  int others = -1;
  fs::remove(copy);
  ASSERT_EQ(RunProcess(installed, {"-u"}, &others), 0);
  EXPECT_EQ(others, 0);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(installed));
  EXPECT_TRUE(fs::exists(desktopEntry));
}

// ---- version order -----------------------------------------------------------

TEST(VersionOrder, PartsCompareAsNumbersAndUnversionedCopiesAreReplaced) {
  struct Row {
    const char* older;
    const char* newer;
  };
  // Joined digits ("1.1.10.0" as 11100) would order every pair here wrongly.
  const Row rows[] = {{"0.99.99", "1.0.0.0"},
                      {"1.1.10.0", "1.2.0.0"},
                      {"1.2.0.10", "2.0.0.0"},
                      {"1.0.0.0", "1.0.0.1"},
                      {"9.9", "10.0"},
                      {"1.0.0.99999999999999999999", "1.0.0.100000000000000000000"},
                      {"None VerSion Supprot", "0.0.0.1"},
                      {"4.x.9", "4.1"}};
  for (const auto& [older, newer] : rows) {
    SCOPED_TRACE(std::string(older) + " < " + newer);
    EXPECT_LT(app::CompareVersions(older, newer), 0);
    EXPECT_GT(app::CompareVersions(newer, older), 0);
    EXPECT_TRUE(login::InstalledCopyIsOutdated(older, newer));
    EXPECT_FALSE(login::InstalledCopyIsOutdated(newer, older));
  }
  const std::pair<const char*, const char*> same[] = {
      {"2.5", "2.5.0.0"}, {" 3.1", "3.01"}, {"", "None VerSion Supprot"}, {"1.0.0.0", "1.0.0.0"}};
  for (const auto& [a, b] : same) EXPECT_EQ(app::CompareVersions(a, b), 0) << a << " = " << b;
  // A copy that names no version is always replaced, even by a build that names none either.
  for (const char* unversioned : {"", "None VerSion Supprot", "0.0.0.0", "-1.0"})
    EXPECT_TRUE(login::InstalledCopyIsOutdated(unversioned, "0.0.0.0")) << unversioned;
  EXPECT_FALSE(login::InstalledCopyIsOutdated("1.0.0.0", "1.0.0.0"));
}

}  // namespace
