// Desktop entries: what they hold, and that a desktop really starts the
// target with the arguments, whatever characters its path has.
#include "login/CreateShortcut.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GLibPtr.h"
#include "login/tests/DesktopFileValidate.h"
#include "login/tests/LoginTestHome.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

struct Entry {
  std::string type, name, exec, icon, terminal;
  bool hasIcon = false;
};

Entry ReadEntry(const fs::path& path) {
  Entry e;
  g_autoptr(GKeyFile) kf = g_key_file_new();
  if (!g_key_file_load_from_file(kf, path.c_str(), G_KEY_FILE_NONE, nullptr)) return e;
  auto get = [&](const char* key) {
    g_autofree gchar* v = g_key_file_get_string(kf, "Desktop Entry", key, nullptr);
    return std::string(v ? v : "");
  };
  e.type = get("Type");
  e.name = get("Name");
  e.exec = get("Exec");
  e.terminal = get("Terminal");
  e.hasIcon = g_key_file_has_key(kf, "Desktop Entry", "Icon", nullptr);
  e.icon = get("Icon");
  return e;
}

// Starts the entry the way a desktop does and returns what the target got
// as its arguments, one per line.
std::string LaunchAndCollect(const fs::path& entry, const fs::path& out) {
  platform::GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(entry.c_str()));
  if (!info) return "<not a valid entry>";
  GError* err = nullptr;
  if (!g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &err)) {
    std::string msg = err ? err->message : "?";
    g_clear_error(&err);
    return "<launch failed: " + msg + ">";
  }
  // The target writes beside `out` and renames: once there, it is whole.
  for (int i = 0; i < 100 && !fs::exists(out); ++i) usleep(50000);
  return ReadFile(out);
}

class Shortcut : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginHome();
    dir = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  fs::path dir;
};

TEST_F(Shortcut, ADesktopStartsTheTargetWithItsArgumentsWhateverThePath) {
  // ("%" is left out: GLib checks Exec= before it undoes the "%%" escape, so
  // no escape gets such an entry past GLib-based desktops.)
  const fs::path awkward = dir / "we ird $HOME \"q\" `b` \\ 'x'";
  const fs::path out = dir / "args.txt";
  const fs::path target = awkward / "run me";
  WriteFile(target, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > '" + out.string() +
                        ".part' && mv '" + out.string() + ".part' '" + out.string() + "'\n");
  fs::permissions(target, fs::perms::owner_all);
  for (const std::string args : {"1", "-u"}) {
    SCOPED_TRACE(args);
    fs::remove(out);
    ASSERT_TRUE(login::CreateShortcut(target.string(), args, dir.string(), "Entry.desktop", args == "-u"));
    EXPECT_EQ(LaunchAndCollect(dir / "Entry.desktop", out), target.string() + "\n" + args + "\n");
    EXPECT_EQ(DesktopFileComplaints(dir / "Entry.desktop"), "");
  }
}

TEST(ExecLine, EscapesForTheExecKey) {
  // quoting rules first, then "%%", then the backslash of the string type
  EXPECT_EQ(login::ExecLine("/a b/c", "1"), "\"/a b/c\" 1");
  EXPECT_EQ(login::ExecLine("/x$y`z\"", "-u"), "\"/x\\\\$y\\\\`z\\\\\"\" -u");
  EXPECT_EQ(login::ExecLine("/100%/l", "1"), "\"/100%%/l\" 1");
  EXPECT_EQ(login::ExecLine("/a\\b", ""), "\"/a\\\\\\\\b\"");
}

TEST_F(Shortcut, EntryFieldsAndIcons) {
  const fs::path target = dir / "Vex" / "mrln" / "mirelune-launcher";
  const fs::path menu = dir / "menu";
  fs::create_directories(menu);
  ASSERT_TRUE(login::CreateShortcut(target.string(), "1", menu.string(), "Mirelune.desktop", false));
  Entry game = ReadEntry(menu / "Mirelune.desktop");
  EXPECT_EQ(game.type, "Application");
  EXPECT_EQ(game.name, "Mirelune");
  EXPECT_EQ(game.exec, "\"" + target.string() + "\" 1");
  EXPECT_EQ(game.terminal, "false");
  EXPECT_FALSE(game.hasIcon);  // no launcher icon written yet
  struct stat st {};
  ASSERT_EQ(::stat((menu / "Mirelune.desktop").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);

  WriteFile(target.parent_path() / "res" / "mirelune-launcher.png", "png");
  ASSERT_TRUE(login::CreateShortcut(target.string(), "1", menu.string(), "Mirelune.desktop", false));
  EXPECT_EQ(ReadEntry(menu / "Mirelune.desktop").icon,
            (target.parent_path() / "res" / "mirelune-launcher.png").string());

  ASSERT_TRUE(login::CreateShortcut(target.string(), "-u", menu.string(), "卸载-Mirelune.desktop", true));
  const Entry un = ReadEntry(menu / "卸载-Mirelune.desktop");
  EXPECT_EQ(un.name, "卸载-Mirelune");
  EXPECT_EQ(un.exec, "\"" + target.string() + "\" -u");
  EXPECT_EQ(un.icon, (target.parent_path() / "res" / "uninstall.ico").string());

  EXPECT_FALSE(login::CreateShortcut(target.string(), "1", (dir / "missing").string(), "X.desktop", false));
}

}  // namespace
