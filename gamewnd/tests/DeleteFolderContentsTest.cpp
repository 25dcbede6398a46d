#include "gamewnd/DeleteFolderContents.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/DebugLines.h"
#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"

namespace {
namespace fs = std::filesystem;

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(DeleteFolderContents, EmptiesTheTreeButKeepsDesktopIniAndLinkTargets) {
  testing_support::TempHome home;
  const fs::path root = home.root() / "webkit";
  const fs::path outside = home.root() / "outside";
  Touch(outside / "keep.txt");

  Touch(root / "a.bin");
  Touch(root / "desktop.ini");
  Touch(root / "sub" / "DeskTop.INI");
  Touch(root / "sub" / "deep" / "b.bin");
  Touch(root / "gone" / "c.bin");
  Touch(root / "readonly.bin");
  fs::permissions(root / "readonly.bin", fs::perms::owner_read);
  Touch(root / "locked" / "d.bin");  // a folder without write permission
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory_symlink(outside, root / "link");

  testing_support::DebugLines log;
  gamewnd::DeleteFolderContents(root);

  EXPECT_TRUE(fs::exists(root));
  EXPECT_TRUE(fs::exists(root / "desktop.ini"));
  EXPECT_TRUE(fs::exists(root / "sub" / "DeskTop.INI"));  // and so its folder stays
  for (const char* gone : {"a.bin", "sub/deep", "gone", "readonly.bin", "locked", "link"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / gone))) << gone;
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));

  EXPECT_TRUE(log.Has("开始清理" + root.string() + "文件夹\r\n"));
  EXPECT_TRUE(log.Has("开始清理" + (root / "sub").string() + "文件夹"));
  EXPECT_FALSE(log.Has("开始清理" + (root / "link").string()));
  EXPECT_FALSE(log.Has("删除文件"));
}

// Permission failures need an ordinary user; the scenario reports what went
// wrong as text so that it can also run in a child that dropped root.
std::string PermissionFailureScenario() {
  char tmpl[] = "/tmp/mrln-clean-XXXXXX";
  if (!::mkdtemp(tmpl)) return "mkdtemp failed";
  const fs::path root = fs::path(tmpl) / "webkit";
  Touch(root / "z.bin");
  Touch(root / "unreadable" / "held.bin");
  fs::permissions(root / "unreadable", fs::perms::none);
  // The top folder is never changed: without write permission on it, its
  // own files cannot be deleted.
  fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);

  std::string problems;
  {
    testing_support::DebugLines log;
    gamewnd::DeleteFolderContents(root);
    if (!log.Has("***********删除文件:z.bin失败，错误代码:13******************\r\n"))
      problems += "no failure line; ";
    // A folder that cannot be searched gives only its start line.
    if (!log.Has("开始清理" + (root / "unreadable").string() + "文件夹")) problems += "no start line; ";
  }
  fs::permissions(root, fs::perms::owner_all);
  fs::permissions(root / "unreadable", fs::perms::owner_all);
  if (!fs::exists(root / "unreadable" / "held.bin")) problems += "unsearchable folder emptied; ";
  {
    testing_support::DebugLines missing;
    gamewnd::DeleteFolderContents(root / "missing");
    if (missing.Lines().size() != 1) problems += "missing folder logged more than its start; ";
  }
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return problems;
}

TEST(DeleteFolderContents, FailuresAreLoggedOrPassedOver) {
  if (geteuid() != 0) {
    EXPECT_EQ(PermissionFailureScenario(), "");
    return;
  }
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(out[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const std::string problems = PermissionFailureScenario();
    (void)!write(out[1], problems.data(), problems.size());
    _exit(problems.empty() ? 0 : 1);
  }
  close(out[1]);
  std::string problems;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, n);
  close(out[0]);
  const auto status = testing_support::WaitForExit(child, 60);
  ASSERT_TRUE(status) << "the unprivileged child did not end";
  ASSERT_TRUE(WIFEXITED(*status));
  ASSERT_NE(WEXITSTATUS(*status), 2) << "cannot drop root";
  EXPECT_EQ(problems, "");
}

TEST(DeleteFolderContents, RefusesTheRootTheHomeFolderAndItsParents) {
  testing_support::TempHome home;
  const fs::path root = home.root();
  Touch(root / "keep.txt");
  fs::create_directory_symlink(root, root / "cache-link");  // the home folder by another name
  struct Row {
    fs::path folder;
    bool refused;
  };
  const Row rows[] = {
      {"/", true},
      {root, true},
      {root.parent_path(), true},
      {root / "cache-link", true},
      {root / ".", true},
      {root / "sub/..", true},
      {root / "cache", false},
      {"/nonexistent-mrln", false},
  };
  for (const auto& r : rows) EXPECT_EQ(gamewnd::IsProtectedFolder(r.folder), r.refused) << r.folder;

  testing_support::DebugLines log;
  gamewnd::DeleteFolderContents(root / "cache-link");
  EXPECT_TRUE(log.Has("拒绝清理"));
  EXPECT_TRUE(fs::exists(root / "keep.txt"));
}

// What a compromised web page would try: the cache folder, or a folder on the
// way to it, replaced by a link to the player's documents. The cleaner,
// walking from the data folder, cleans nothing through it.
TEST(DeleteFolderContents, ACacheFolderThatIsALinkIsNotCleanedThrough) {
  testing_support::TempHome home;
  const fs::path data = home.root() / "data";
  const fs::path documents = home.root() / "Documents";
  Touch(documents / "thesis.odt");
  Touch(documents / "webcache/notes.txt");
  struct Row {
    const char* linkAt;  // below the data folder, pointing at the documents
    const char* link;    // where the link points, relative to the documents
  } rows[] = {
      {"Vex/mrln/webcache", ""},          // the cache folder itself
      {"Vex/mrln", ""},                   // a folder on the way: documents/webcache
      {"Vex/mrln/webcache", "webcache"},  // to a folder of the same name
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.linkAt);
    fs::remove_all(data / "Vex");
    fs::create_directories((data / r.linkAt).parent_path());
    fs::create_directory_symlink(documents / r.link, data / r.linkAt);
    testing_support::DebugLines log;
    gamewnd::DeleteFolderContents(data, "Vex/mrln/webcache");
    EXPECT_TRUE(log.Has("拒绝清理"));
    EXPECT_TRUE(fs::exists(documents / "thesis.odt"));
    EXPECT_TRUE(fs::exists(documents / "webcache/notes.txt"));
  }
  // A real folder is cleaned; ".." never climbs out.
  fs::remove_all(data / "Vex");
  Touch(data / "Vex/mrln/webcache/entry");
  gamewnd::DeleteFolderContents(data, "Vex/mrln/webcache");
  EXPECT_FALSE(fs::exists(data / "Vex/mrln/webcache/entry"));
  EXPECT_TRUE(fs::exists(data / "Vex/mrln/webcache"));
  gamewnd::DeleteFolderContents(data / "Vex", "../../Documents");
  EXPECT_TRUE(fs::exists(documents / "thesis.odt"));
}

// A racing thread keeps swapping a folder of the cache for a link to a
// folder outside it while the cleaner runs over and over.
TEST(DeleteFolderContents, AFolderSwappedForALinkNeverLeadsOutside) {
  testing_support::TempHome home;
  const fs::path cache = home.root() / "cache" / "webkit";
  const fs::path outside = home.root() / "precious";
  for (int i = 0; i < 50; ++i) Touch(outside / ("f" + std::to_string(i)));
  Touch(outside / "sub" / "deep.txt");

  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  std::thread racer([&] {
    const fs::path d = cache / "d", aside = cache / "d.aside";
    while (!stop) {
      std::error_code ec;
      fs::create_directories(d / "x", ec);
      for (int i = 0; i < 5; ++i) std::ofstream(d / "x" / std::to_string(i)) << "x";
      fs::rename(d, aside, ec);
      fs::create_directory_symlink(outside, d, ec);
      std::this_thread::yield();
      fs::remove(d, ec);  // the link, or an emptied folder
      fs::rename(aside, d, ec);
      ++swaps;
    }
  });
  while (swaps == 0) std::this_thread::yield();  // the race is on before the first round
  // Rounds, not seconds: each round walks the folder while the racer keeps
  // swapping. The window between looking at an entry and opening it is a
  // few microseconds, so this catches an open that follows links only now
  // and then (about one run in three with 2,000 rounds, measured); the
  // entry is looked at without following links first, which the tests
  // above check every time.
  constexpr int kRounds = 2000;
  for (int run = 0; run < kRounds; ++run) gamewnd::DeleteFolderContents(cache);
  stop = true;
  racer.join();
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(fs::exists(outside / ("f" + std::to_string(i)))) << i;
  EXPECT_TRUE(fs::exists(outside / "sub" / "deep.txt"));
}

}  // namespace
