// Files that appear under their name only when complete, and writing and
// removing below a folder without following links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/beneath_folder.h"
#include "platform/pending_file.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Sorted, so comparisons do not depend on the order in which the directory lists its entries.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PendingFile, NameShowsTheOldContentUntilCommitAndTheNewOneAfter) {
    TempDir dir;
    const std::string path = dir / "version.txt";
    WriteFile(path, "old");
    // An unusual mode, so that the check at the end shows the replacement took over the old file's
    // permissions.
    ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
    {
        PendingFile file;
        ASSERT_TRUE(file.Create(path));
        ASSERT_TRUE(file.Write("new content", 11));
        EXPECT_EQ(ReadFile(path), "old");
        // Before commit the new bytes sit in a temporary file in the same folder, which is why the
        // folder shows two entries.
        EXPECT_EQ(NamesIn(dir.path()).size(), 2u);  // the temporary file beside it
        // Seconds since the epoch, read back through st_mtime after the commit.
        ASSERT_TRUE(file.SetWriteTime(1000000000));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFile(path), "new content");
    // After commit the temporary file is gone: it has taken over the name.
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"version.txt"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000);
    EXPECT_EQ(info.st_mode & 0777, 0750u);  // a replaced file keeps its permissions
}

TEST(PendingFile, DiscardedOrDestroyedFileLeavesNothingBehind) {
    // Both ways of abandoning a file are covered: an explicit Discard, after which Commit must
    // fail, and plain destruction without a commit.
    for (const bool discard : {true, false}) {
        SCOPED_TRACE(discard ? "discarded" : "destroyed");
        TempDir dir;
        WriteFile(dir / "kept.txt", "kept");
        {
            PendingFile file;
            ASSERT_TRUE(file.Create(dir / "kept.txt"));
            ASSERT_TRUE(file.Write("half", 4));
            if (discard) {
                file.Discard();
                EXPECT_FALSE(file.Commit());
            }
        }
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"kept.txt"});
        EXPECT_EQ(ReadFile(dir / "kept.txt"), "kept");
    }
}

TEST(PendingFile, RefusesWhatCreatingTheFileWouldRefuse) {
    TempDir dir;
    WriteFile(dir / "readonly.txt", "ro");
    ASSERT_EQ(::chmod((dir / "readonly.txt").c_str(), 0444), 0);
    fs::create_directories(dir / "folder");
    fs::create_directories(dir / "locked");
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    // Each path fails for a different reason: a read-only file, a folder, a missing parent, a
    // folder without write permission, and an empty path; none may leave the object open.
    for (const std::string& path : {dir / "readonly.txt", dir / "folder", dir / "missing/file.txt",
                                    dir / "locked/file.txt", std::string()}) {
        SCOPED_TRACE(path);
        PendingFile file;
        EXPECT_FALSE(file.Create(path));
        EXPECT_FALSE(file.IsOpen());
    }
    // The refused attempt must not have touched the read-only file.
    EXPECT_EQ(ReadFile(dir / "readonly.txt"), "ro");
    ::chmod((dir / "locked").c_str(), 0755);
}

TEST(PendingFile, LinkUnderTheNameIsReplacedNotWrittenThrough) {
    TempDir dir;
    WriteFile(dir / "outside/target", "outside");
    fs::create_directories(dir / "in");
    // in/file is a link to a file outside the tree.
    ASSERT_EQ(::symlink((dir / "outside/target").c_str(), (dir / "in/file").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(dir / "in/file", "written"));
    // The link itself is replaced by a regular file, and the file it pointed at keeps its old
    // content.
    EXPECT_FALSE(fs::is_symlink(dir / "in/file"));
    EXPECT_EQ(ReadFile(dir / "in/file"), "written");
    EXPECT_EQ(ReadFile(dir / "outside/target"), "outside");
}

TEST(PendingFile, StaleTemporaryFilesOfEndedWritersAreRemoved) {
    TempDir dir;
    // A process that has ended: a child that exits at once.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    ASSERT_GT(child, 0);
    // Reaping the child means its id no longer names any process, not even a zombie, so its
    // temporary file counts as stale.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    char dead[64], alive[64];
    // Temporary names carry the writer's process id in hex; the dead child's name and this
    // process's name differ only in that id.
    std::snprintf(dead, sizeof dead, ".~vx%lx-0.part", static_cast<unsigned long>(child));
    std::snprintf(alive, sizeof alive, ".~vx%lx-0.part", static_cast<unsigned long>(getpid()));
    for (const std::string& name : {std::string(dead), std::string(alive), std::string("a.part"),
                                    std::string(".~vxzz-0.part"), std::string("data.bin")}) {
        WriteFile(dir / name, "x");
    }
    BeneathFolder tree;
    ASSERT_TRUE(tree.Open(dir.path()));
    PendingFile file;
    // Creating a file in the folder is what is expected to sweep away the dead writer's temporary
    // file; the live writer's file, the name with no valid id ("zz") and the unrelated files all
    // stay.
    ASSERT_TRUE(tree.CreateFile("new.bin", &file));
    ASSERT_TRUE(file.Commit());
    std::vector<std::string> expected = {std::string(alive), ".~vxzz-0.part", "a.part", "data.bin",
                                         "new.bin"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(dir.path()), expected);
}

TEST(BeneathFolder, SplitsRelativePathsAndRefusesEscapes) {
    const struct {
        const char* relative;
        bool ok;
        const char* folder;
        const char* leaf;
    } cases[] = {
        {"a.txt", true, "", "a.txt"}, {"a\\b/c.txt", true, "a/b", "c.txt"},
        {"./a//b/", true, "a", "b"},  {"..", false, "", ""},
        {"a/../b", false, "", ""},    {"/abs", false, "", ""},
        {"C:\\x", false, "", ""},     {"", false, "", ""},
        {"./", false, "", ""},
    };
    // Both separators are accepted and "." and empty parts dropped, so "a\\b/c.txt" gives folder
    // "a/b" and leaf "c.txt"; "..", absolute paths, drive paths and paths with no leaf are
    // refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        std::string folder, leaf;
        EXPECT_EQ(SplitRelativePath(c.relative, &folder, &leaf), c.ok);
        if (c.ok) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(leaf, c.leaf);
        }
    }
}

TEST(BeneathFolder, RemovesLinksThemselvesAndNeverWhatTheyPointAt) {
    const struct {
        const char* what;
        const char* link;
        bool toFolder;
        const char* remove;
        bool result;
    } cases[] = {
        {"link under the file's name", "sub/file", false, "sub/file", true},
        {"link folder on the way", "sub", true, "sub/target", true},
        {"link folder deeper on the way", "sub/deeper", true, "sub/deeper/target", true},
    };
    // Each case puts a link at a different depth; removal reports success every time while the
    // outside target keeps its content, so links are removed but never followed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir / "outside/target", "outside");
        const std::string root = dir / "root";
        fs::create_directories(fs::path(root + "/" + c.link).parent_path());
        const std::string pointee = c.toFolder ? dir / "outside" : dir / "outside/target";
        ASSERT_EQ(::symlink(pointee.c_str(), (root + "/" + c.link).c_str()), 0);
        BeneathFolder tree;
        ASSERT_TRUE(tree.Open(root));
        EXPECT_EQ(tree.RemoveFile(c.remove), c.result);
        EXPECT_EQ(ReadFile(dir / "outside/target"), "outside");
    }
    TempDir dir;
    fs::create_directories(dir / "root/folder");
    WriteFile(dir / "root/ro.txt", "x");
    ::chmod((dir / "root/ro.txt").c_str(), 0444);
    BeneathFolder tree;
    ASSERT_TRUE(tree.Open(dir / "root"));
    // A folder is not removed as a file, and a path climbing out with ".." is refused even though
    // it would lead back inside.
    EXPECT_FALSE(tree.RemoveFile("folder"));
    EXPECT_FALSE(tree.RemoveFile("../root/ro.txt"));
    // A file that is already missing counts as removed.
    EXPECT_TRUE(tree.RemoveFile("missing/file"));
    // The file's read-only mode does not block removal, since removal depends on the folder being
    // writable.
    EXPECT_TRUE(tree.RemoveFile("ro.txt"));
    EXPECT_FALSE(fs::exists(dir / "root/ro.txt"));
}

TEST(BeneathFolder, WritingReplacesLinksOnTheWayByFolders) {
    TempDir dir;
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "root");
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "root/gui").c_str()), 0);
    WriteFile(dir / "root/file", "a file in the way");
    BeneathFolder tree;
    ASSERT_TRUE(tree.Open(dir / "root"));
    PendingFile file;
    ASSERT_TRUE(tree.CreateFile("gui/lib/x.so", &file));
    ASSERT_TRUE(file.Write("x", 1));
    ASSERT_TRUE(file.Commit());
    // The link gui on the way was replaced by a real folder, so the new file lands inside the tree
    // and the outside folder stays empty.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "root/gui")));
    EXPECT_EQ(ReadFile(dir / "root/gui/lib/x.so"), "x");
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    PendingFile blocked;
    // A regular file on the way is not replaced, and it keeps its content.
    EXPECT_FALSE(tree.CreateFile("file/x", &blocked));  // a file is not replaced by a folder
    EXPECT_EQ(ReadFile(dir / "root/file"), "a file in the way");
}

}  // namespace
}  // namespace vx::platform
