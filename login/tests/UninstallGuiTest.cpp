// The uninstall from start to end, as a player does it: the uninstall entry
// starts the installed launcher, the launcher's message box asks, a click
// answers. Runs inside the GUI bench (an X display with a window manager).
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace fs = std::filesystem;
using testing_support::BuildPath;
using testing_support::ReadFile;
using testing_support::TempHome;
using testing_support::WriteFile;

namespace {

// The message box: 256 x 110, OK at (36, 66) and Cancel at (138, 66), both 82 x 34.
// The close button (9 x 9) sits at (237, 10).
// An answer: a click at a point of the box, or a key once it has the focus.
struct Spot {
  int x, y;
  const char* key = nullptr;
};
constexpr Spot kOk{36 + 41, 66 + 17}, kCancel{138 + 41, 66 + 17}, kClose{237 + 4, 10 + 4};
constexpr Spot kEnter{0, 0, "Return"};

// Starts argv[0] with the rest of `argv` on this display.
pid_t Start(const std::vector<std::string>& argv) {
  return testing_support::Launch(argv.at(0), {argv.begin() + 1, argv.end()}, true);
}

// Waits for `pid`, then for every process it left behind (this process is a
// subreaper, so a started second stage comes back to it). Returns how many
// other processes ended.
int WaitForAll(pid_t pid, int seconds) {
  int others = 0;
  for (const auto& ended : testing_support::ReapAll(seconds))
    if (ended.pid != pid) ++others;
  return others;
}

void Screenshot(const std::string& name) {
  if (const char* dir = std::getenv("MRLN_GUIBENCH_SCREENSHOT_DIR")) {
    // A picture for whoever looks at the run; a missing one fails nothing.
    const int status =
        std::system(("import -window root '" + std::string(dir) + "/" + name + ".png' 2>/dev/null").c_str());
    if (status != 0) std::fprintf(stderr, "screenshot %s not taken (status %d)\n", name.c_str(), status);
  }
}

void Click(const testing_support::XWindowGeometry& w, int x, int y) {
  EXPECT_TRUE(testing_support::XClick(w.x + x, w.y + y)) << "xdotool failed";
}

std::vector<std::string> ExecArgv(const fs::path& entry) {
  g_autoptr(GKeyFile) kf = g_key_file_new();
  if (!g_key_file_load_from_file(kf, entry.c_str(), G_KEY_FILE_NONE, nullptr)) return {};
  g_autofree gchar* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
  g_auto(GStrv) argv = nullptr;
  if (!exec || !g_shell_parse_argv(exec, nullptr, &argv, nullptr)) return {};
  return std::vector<std::string>(argv, argv + g_strv_length(argv));
}

class UninstallGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run inside the GUI bench";
    reaper = std::make_unique<testing_support::SubreaperScope>();
    data = home.data();
    dataFolder = data / "Vex" / "mrln";
    installed = dataFolder / "mirelune-launcher";
    desktopEntry = home.root() / "Desktop" / "Vex《Mirelune》.desktop";
    menu = data / "applications" / "Vex" / "Mirelune";
    uninstallEntry = menu / "卸载-Mirelune.desktop";
    // A first run (by a probe build), then the launcher itself as the installed copy.
    const fs::path download = home.root() / "Downloads" / "mirelune-launcher";
    fs::create_directories(download.parent_path());
    fs::copy_file(BuildPath("tests/first_run_probe"), download);
    const pid_t setup = Start({download.string()});
    WaitForAll(setup, 10);
    ASSERT_TRUE(fs::exists(uninstallEntry));
    fs::copy_file(BuildPath("bin/mirelune-launcher"), installed, fs::copy_options::overwrite_existing);
  }
  void TearDown() override { reaper.reset(); }

  // Starts the uninstall entry and answers its question with a click.
  int AnswerWith(Spot button, const std::string& shot) {
    const auto argv = ExecArgv(uninstallEntry);
    EXPECT_EQ(argv, (std::vector<std::string>{installed.string(), "-u"}));
    const pid_t first = Start(argv);
    const auto box = testing_support::FindXWindow({"--pid", std::to_string(first)}, 10000)
                         .value_or(testing_support::XWindowGeometry{});
    EXPECT_EQ(box.width, 256);
    EXPECT_EQ(box.height, 110);
    Screenshot(shot);
    if (button.key) {
      EXPECT_TRUE(testing_support::WaitForFocus(box.id)) << "the box never got the keyboard";
      EXPECT_TRUE(testing_support::RunXdotool({"key", button.key}));
    } else {
      Click(box, button.x, button.y);
    }
    const int others = WaitForAll(first, 15);
    if (::kill(first, 0) == 0) {  // the box is still open: the click went astray
      ADD_FAILURE() << "the first stage did not end";
      testing_support::EndProcess(first, SIGTERM);
    }
    return others;
  }

  bool InTrash(const std::string& name) const {
    return fs::exists(fs::symlink_status(data / "Trash" / "files" / name)) &&
           fs::exists(data / "Trash" / "info" / (name + ".trashinfo"));
  }

  std::unique_ptr<testing_support::SubreaperScope> reaper;
  TempHome home;
  fs::path data, dataFolder, installed, desktopEntry, menu, uninstallEntry;
};

// Enter confirms, as the OK button does.
TEST_F(UninstallGui, ConfirmingMovesEverythingToTheTrash) {
  const int others = AnswerWith(kEnter, "uninstall-prompt");
  EXPECT_EQ(others, 1);  // the second stage ran
  EXPECT_TRUE(fs::exists(data / "cache" / "mrlntmpu"));
  EXPECT_FALSE(fs::exists(installed));
  for (const fs::path& gone : {desktopEntry, menu / "Mirelune.desktop", uninstallEntry, dataFolder / "res",
                               menu, menu.parent_path()}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(InTrash(gone.filename().string())) << gone;
  }
  EXPECT_EQ(fs::file_size(data / "Trash" / "files" / "res" / "uninstall.ico"), 1150u);
}

TEST_F(UninstallGui, CancelOrCloseLeavesEverythingAndStartsNothing) {
  for (const auto& [button, name] :
       {std::pair{kCancel, "uninstall-cancel"}, std::pair{kClose, "uninstall-close"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AnswerWith(button, name), 0);
    EXPECT_FALSE(fs::exists(data / "cache" / "mrlntmpu"));
    for (const fs::path& kept : {installed, desktopEntry, menu / "Mirelune.desktop", uninstallEntry,
                                 dataFolder / "res" / "systemset.ini"}) {
      EXPECT_TRUE(fs::exists(kept)) << kept;
    }
    EXPECT_FALSE(fs::exists(data / "Trash"));
  }
}

TEST_F(UninstallGui, AMenuFolderHoldingAnotherFileStays) {
  WriteFile(menu / "Notes.desktop", "[Desktop Entry]\n");
  AnswerWith(kOk, "uninstall-keep-menu");
  EXPECT_FALSE(fs::exists(uninstallEntry));
  EXPECT_TRUE(fs::exists(menu / "Notes.desktop"));
  EXPECT_TRUE(fs::is_directory(menu.parent_path()));
  EXPECT_TRUE(InTrash("res"));
}

}  // namespace
