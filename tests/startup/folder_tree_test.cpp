// DeleteFolderTree: the guards that keep it from touching anything, the
// removal of a whole tree with read-only files, and symbolic links that
// point out of the tree.
#include "startup/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

struct GuardCase {
    const char* name;
    std::string path;
    std::string required;
};

TEST(DeleteFolderTree, GuardsLeaveEverythingInPlace) {
    TempDir dir;
    WriteFile(dir / "tree/file.txt", "x");
    const std::string tree = dir / "tree";
    // Each case must return false and leave the file in place. "/tmp/a" is refused for its length
    // and "C:\\" as a drive root. The required text must be present and must match in letter case.
    const GuardCase cases[] = {
        {"empty path", "", "tree"},
        {"six characters", "/tmp/a", "/tmp/a"},
        {"drive root", "C:\\", "C:\\"},
        {"required text missing", tree, ""},
        {"required text not in path", tree, "other"},
        {"required text in another case", tree, "TREE"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DeleteFolderTree(c.path, c.required));
        EXPECT_TRUE(fs::exists(dir / "tree/file.txt"));
    }
}

TEST(DeleteFolderTree, RemovesNestedFoldersAndReadOnlyFiles) {
    TempDir dir;
    // The folder name contains the required text "work2026".
    const std::string tree = dir / "work20261212";
    WriteFile(tree + "/a.txt", "a");
    WriteFile(tree + "/sub/b.txt", "b");
    WriteFile(tree + "/sub/deeper/c.bin", "c");
    fs::create_directories(tree + "/empty");
    // A read-only file must not stop the removal.
    ASSERT_TRUE(platform::SetReadOnlyAttribute(tree + "/sub/b.txt"));

    EXPECT_TRUE(DeleteFolderTree(tree, "work2026"));
    EXPECT_FALSE(fs::exists(tree));
    // Only the tree goes; its parent stays.
    EXPECT_TRUE(fs::exists(dir.path()));
}

TEST(DeleteFolderTree, PathWithBackslashesIsTheSameFolder) {
    TempDir dir;
    WriteFile(dir / "tree/sub/file.txt", "x");
    // The tree is given with a backslash before its name and still means the same folder.
    const std::string tree = dir.path() + "\\tree";
    EXPECT_TRUE(DeleteFolderTree(tree, tree));
    EXPECT_FALSE(fs::exists(dir / "tree"));
}

TEST(DeleteFolderTree, SymbolicLinksAreRemovedNotFollowed) {
    TempDir dir;
    WriteFile(dir / "outside/keep.txt", "precious");
    WriteFile(dir / "outside/nested/keep2.txt", "precious");
    WriteFile(dir / "tree/own.txt", "x");
    // Links to a folder and a file outside the tree.
    fs::create_directory_symlink(dir / "outside", dir / "tree/link-to-folder");
    fs::create_symlink(dir / "outside/keep.txt", dir / "tree/link-to-file");

    EXPECT_TRUE(DeleteFolderTree(dir / "tree", dir / "tree"));
    // symlink_status is used so that a leftover dangling link would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "tree")));
    EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "precious");
    EXPECT_EQ(test::ReadFile(dir / "outside/nested/keep2.txt"), "precious");
}

TEST(DeleteFolderTree, LinkGivenAsTheTreeItselfRemovesOnlyTheLink) {
    TempDir dir;
    WriteFile(dir / "outside/keep.txt", "precious");
    fs::create_directory_symlink(dir / "outside", dir / "linked-tree");

    // When the path given is itself a link to a folder, only the link is removed and the folder it
    // points to is kept.
    EXPECT_TRUE(DeleteFolderTree(dir / "linked-tree", "linked-tree"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "linked-tree")));
    EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "precious");
}

}  // namespace
}  // namespace vx
