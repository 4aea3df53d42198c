/*
 * Tests DeleteFolderTree, which removes a folder tree only when the path passes its guards and
 * contains the required text, and CreateFolderPath, which makes every missing folder along a path.
 * Deletion removes read-only files and removes symbolic links as links without touching their
 * targets. It returns true when the tree is already gone.
 */
#include "platform/folder_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

TEST(DeleteFolderTree, GuardsLeaveEverythingInPlace) {
    test::TempDir dir;
    test::WriteFile(dir / "work/file.txt", "x");
    const std::string work = dir / "work";
    struct Case {
        const char* name;
        std::string path;
        std::string required;
    };
    // Each case is refused: an empty path, a six-character path even when the required text
    // matches it, a drive root, empty required text, and required text that is absent or differs
    // only in case.
    const Case cases[] = {
        {"empty path", "", "work"},
        {"six characters", "/tmp/a", "/tmp/a"},
        {"drive root", "C:\\", "C:\\"},
        {"no required text", work, ""},
        {"required text absent", work, "other"},
        {"required text in other case", work, "WORK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DeleteFolderTree(c.path, c.required));
        EXPECT_TRUE(PathExists(dir / "work/file.txt"));
    }
}

TEST(DeleteFolderTree, RemovesTheTreeWithReadOnlyFiles) {
    test::TempDir dir;
    const std::string work = dir / "work20261212";
    test::WriteFile(work + "/a.txt", "x");
    test::WriteFile(work + "/sub/deeper/b.txt", "x");
    ASSERT_TRUE(SetReadOnlyAttribute(work + "/sub/deeper/b.txt"));
    // The required text only has to appear inside the path. The read-only file two levels down
    // does not stop the deletion.
    EXPECT_TRUE(DeleteFolderTree(work, "20261212"));
    EXPECT_FALSE(PathExists(work));
    // Already gone: still true.
    EXPECT_TRUE(DeleteFolderTree(work, "20261212"));
}

TEST(DeleteFolderTree, NeverFollowsSymbolicLinksOutOfTheTree) {
    test::TempDir dir;
    test::WriteFile(dir / "outside/keep.txt", "precious");
    test::WriteFile(dir / "outside/inner/keep2.txt", "precious");
    const std::string work = dir / "modules/OpenCV23";
    test::WriteFile(work + "/own.dll", "x");
    ASSERT_EQ(symlink((dir / "outside").c_str(), (work + "/link-to-folder").c_str()), 0);
    ASSERT_EQ(symlink((dir / "outside/keep.txt").c_str(), (work + "/link-to-file").c_str()), 0);
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "linked-tree").c_str()), 0);

    // Both links inside the tree go with it, yet the folder and file they point to survive, as the
    // last checks show.
    EXPECT_TRUE(DeleteFolderTree(work, "OpenCV23"));
    EXPECT_FALSE(PathExists(work));
    // The tree given as a link: the link goes, its target stays.
    EXPECT_TRUE(DeleteFolderTree(dir / "linked-tree", "linked-tree"));
    EXPECT_FALSE(PathExists(dir / "linked-tree"));

    EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "precious");
    EXPECT_EQ(test::ReadFile(dir / "outside/inner/keep2.txt"), "precious");
}

TEST(CreateFolderPath, CreatesEveryMissingParent) {
    test::TempDir dir;
    // Backslashes, a space in a name and a trailing separator are accepted. Every missing level is
    // created, and an existing folder counts as success.
    EXPECT_TRUE(CreateFolderPath(dir / "Vantorix 9.3\\Tutorials\\First\\"));
    EXPECT_TRUE(IsDirectory(dir / "Vantorix 9.3/Tutorials/First"));
    EXPECT_TRUE(CreateFolderPath(dir / "Vantorix 9.3/Tutorials"));  // exists
    EXPECT_TRUE(CreateFolderPath(dir / "plain"));
    EXPECT_TRUE(IsDirectory(dir / "plain"));
    // A file in the way: the folder cannot exist.
    test::WriteFile(dir / "file", "x");
    // A file at the path, or at a parent of it, makes the call fail.
    EXPECT_FALSE(CreateFolderPath(dir / "file"));
    EXPECT_FALSE(CreateFolderPath(dir / "file/below"));
}

}  // namespace
}  // namespace vx::platform
