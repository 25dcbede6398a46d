// Deleting into the freedesktop trash, and the parent-folder text that the
// notification leaves behind.
#include <gtest/gtest.h>

#include "login/DeleteAndNotify.h"
#include "login/NotifyShellDeleted.h"
#include "login/ShellDelete.h"
#include "login/tests/LoginTestHome.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class Trash : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginHome();
    dir = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    trash = LoginHome().data() / "Trash";
  }
  // The trash record of an item: its .trashinfo text, or empty.
  std::string TrashInfoFor(const fs::path& original) const {
    if (!fs::exists(trash / "info")) return {};
    for (const auto& e : fs::directory_iterator(trash / "info")) {
      const std::string text = ReadFile(e.path());
      if (text.find("Path=" + original.string() + "\n") != std::string::npos) return text;
    }
    return {};
  }
  fs::path dir, trash;
};

TEST_F(Trash, FilesAndFolderTreesGoToTheTrashWithARecord) {
  WriteFile(dir / "file.txt", "one");
  WriteFile(dir / "tree" / "a" / "b.txt", "two");
  for (const char* name : {"file.txt", "tree"}) {
    SCOPED_TRACE(name);
    std::string path = (dir / name).string();
    ASSERT_TRUE(login::DeleteAndNotify(path));
    EXPECT_EQ(path, dir.string());  // now names the parent
    EXPECT_FALSE(fs::exists(dir / name));
    EXPECT_NE(TrashInfoFor(dir / name).find("DeletionDate="), std::string::npos);
  }
  EXPECT_TRUE(fs::exists(trash / "files" / "tree" / "a" / "b.txt"));
}

TEST_F(Trash, ALinkIsTrashedAsItselfAndItsTargetStays) {
  WriteFile(dir / "real" / "keep.txt", "keep");
  fs::create_directory_symlink(dir / "real", dir / "link");
  ASSERT_TRUE(login::ShellDelete((dir / "link").string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
  EXPECT_EQ(ReadFile(dir / "real" / "keep.txt"), "keep");
}

TEST_F(Trash, AFailedDeletionSendsNothingAndKeepsTheText) {
  std::string path = (dir / "missing").string();
  EXPECT_FALSE(login::ShellDelete(path));
  EXPECT_FALSE(login::DeleteAndNotify(path));
  EXPECT_EQ(path, (dir / "missing").string());
}

TEST(NotifyShellDeleted, CutsAtTheLastSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"/a/b/c.desktop", "/a/b"}, {"/a/b/", "/a/b"}, {"/top", ""}, {"no-separator", "no-separator"}};
  for (auto [in, want] : cases) {
    login::NotifyShellDeleted(in);
    EXPECT_EQ(in, want);
  }
}

}  // namespace
