// Deleting into the freedesktop trash, and the parent-folder text that the
// notification leaves behind.
#include <gtest/gtest.h>

#include "login/DeleteAndNotify.h"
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

// After a deletion the caller's text is cut at its last "/": the parent for
// a plain path, the folder itself when it was given with a trailing "/", and
// unchanged for a name without any "/".
TEST_F(Trash, FilesAndFolderTreesGoToTheTrashWithARecord) {
  WriteFile(dir / "file.txt", "one");
  WriteFile(dir / "tree" / "a" / "b.txt", "two");
  WriteFile(dir / "slashed" / "c.txt", "three");
  WriteFile(dir / "relative.txt", "four");
  const struct {
    const char* name;
    std::string given, after;
  } rows[] = {
      {"file.txt", (dir / "file.txt").string(), dir.string()},
      {"tree", (dir / "tree").string(), dir.string()},
      {"slashed", (dir / "slashed").string() + "/", (dir / "slashed").string()},
      {"relative.txt", "relative.txt", "relative.txt"},
  };
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.given);
    std::string path = row.given;
    ASSERT_TRUE(login::DeleteAndNotify(path));
    EXPECT_EQ(path, row.after);
    EXPECT_FALSE(fs::exists(dir / row.name));
    EXPECT_NE(TrashInfoFor(dir / row.name).find("DeletionDate="), std::string::npos);
  }
  fs::current_path(before);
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

}  // namespace
