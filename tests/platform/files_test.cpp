/*
 * Checks the file helpers of platform/files.h and the OutputFile class against a scratch folder.
 * Paths may use backslashes, trailing slashes and wildcards matched without regard to case. The
 * read-only attribute blocks deletion, replacing moves and output files until SetArchiveAttribute
 * clears it. Copying keeps the write time and replaces a link at the destination instead of
 * writing to its target.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/output_file.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// Google Test builds a new fixture for each test, so each test starts with its own dir_.
class FilesTest : public ::testing::Test {
  protected:
    test::TempDir dir_;
};

TEST_F(FilesTest, PathExistsForFilesAndFolders) {
    test::WriteFile(dir_ / "sub/file.txt", "x");
    EXPECT_TRUE(PathExists(dir_ / "sub/file.txt"));
    // A backslash works as a separator, so this names the same file as the line above.
    EXPECT_TRUE(PathExists(dir_ / "sub\\file.txt"));
    EXPECT_TRUE(PathExists(dir_ / "sub"));
    EXPECT_TRUE(PathExists(dir_ / "sub/"));
    // Wildcards are matched without regard to case, so *.TXT finds file.txt.
    EXPECT_TRUE(PathExists(dir_ / "sub/*.TXT"));
    EXPECT_FALSE(PathExists(dir_ / "sub/*.exe"));
    EXPECT_FALSE(PathExists(dir_ / "missing"));
    // An empty path counts as missing.
    EXPECT_FALSE(PathExists(""));
    EXPECT_TRUE(IsDirectory(dir_ / "sub"));
    EXPECT_FALSE(IsDirectory(dir_ / "sub/file.txt"));
}

TEST_F(FilesTest, ReadOnlyFilesNeedTheArchiveAttributeBeforeDeletion) {
    const std::string file = dir_ / "testFile.txt";
    test::WriteFile(file, "x");
    ASSERT_TRUE(SetReadOnlyAttribute(file));
    EXPECT_TRUE(IsReadOnly(file));
    // While the file is read-only, DeleteFile fails and leaves it in place. SetArchiveAttribute is
    // what clears the flag, as IsReadOnly then shows.
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_TRUE(PathExists(file));
    ASSERT_TRUE(SetArchiveAttribute(file));
    EXPECT_FALSE(IsReadOnly(file));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(PathExists(file));
    // Deleting a file that is already gone fails, and so does setting an attribute on it below.
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_FALSE(DeleteFile(dir_.path()));  // a folder is not a file
    EXPECT_FALSE(SetArchiveAttribute(file));
}

TEST_F(FilesTest, MoveWithAndWithoutReplaceExisting) {
    struct Case {
        const char* name;
        bool destinationExists;
        bool destinationReadOnly;
        std::uint32_t flags;
        bool moved;
    };
    // The replace flag does not override a read-only destination: that move fails and both files
    // keep their content. A zero flags value still moves onto a new name.
    const Case cases[] = {
        {"new destination", false, false, kMoveWriteThrough, true},
        {"existing, no replace", true, false, kMoveWriteThrough, false},
        {"existing, replace", true, false, kMoveReplaceExisting | kMoveWriteThrough, true},
        {"read-only, replace", true, true, kMoveReplaceExisting, false},
        {"new, no flags", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string from = dir_ / "from.bin";
        const std::string to = dir_ / "to.bin";
        test::WriteFile(from, "new");
        if (c.destinationExists) {
            test::WriteFile(to, "old");
            if (c.destinationReadOnly) {
                ASSERT_TRUE(SetReadOnlyAttribute(to));
            }
        }
        EXPECT_EQ(MoveFileEx(from, to, c.flags), c.moved);
        // After a move the source is gone. After a refused move both files remain and the
        // destination keeps "old".
        EXPECT_EQ(PathExists(from), !c.moved);
        EXPECT_EQ(test::ReadFile(to), c.moved ? "new" : "old");
        // Cleanup clears read-only first because DeleteFile refuses a read-only file. Results are
        // ignored since one of the two files may already be absent, so each case starts from
        // nothing.
        SetArchiveAttribute(to);
        DeleteFile(to);
        DeleteFile(from);
    }
    // A missing source fails even with replacement allowed.
    EXPECT_FALSE(MoveFileEx(dir_ / "missing", dir_ / "x", kMoveReplaceExisting));
}

TEST_F(FilesTest, FoldersCopyAndStatus) {
    // CreateDirectory makes one level only: it fails on an existing folder and on a missing
    // parent. RemoveDirectory fails on a folder with content.
    EXPECT_TRUE(CreateDirectory(dir_ / "one"));
    EXPECT_FALSE(CreateDirectory(dir_ / "one"));        // exists
    EXPECT_FALSE(CreateDirectory(dir_ / "two/three"));  // parent missing
    test::WriteFile(dir_ / "one/a.txt", "hello");
    EXPECT_FALSE(RemoveDirectory(dir_ / "one"));  // not empty

    // Times are whole seconds, and GetFileStatus reads the same value back. The size 5 is the
    // length of "hello".
    ASSERT_TRUE(SetFileTime(dir_ / "one/a.txt", 1000000000));
    FileStatus status;
    ASSERT_TRUE(GetFileStatus(dir_ / "one\\a.txt", &status));
    EXPECT_EQ(status.size, 5u);
    EXPECT_EQ(status.lastWriteTime, 1000000000);
    EXPECT_FALSE(status.isDirectory);
    EXPECT_FALSE(GetFileStatus(dir_ / "one/none", &status));

    // With the last argument true, the copy fails when the destination exists, as the second copy
    // shows; false overwrites. The copy keeps the source's write time.
    EXPECT_TRUE(CopyFile(dir_ / "one/a.txt", dir_ / "b.txt", true));
    EXPECT_EQ(test::ReadFile(dir_ / "b.txt"), "hello");
    ASSERT_TRUE(GetFileStatus(dir_ / "b.txt", &status));
    EXPECT_EQ(status.lastWriteTime, 1000000000);
    test::WriteFile(dir_ / "one/a.txt", "changed");
    EXPECT_FALSE(CopyFile(dir_ / "one/a.txt", dir_ / "b.txt", true));
    EXPECT_TRUE(CopyFile(dir_ / "one/a.txt", dir_ / "b.txt", false));
    EXPECT_EQ(test::ReadFile(dir_ / "b.txt"), "changed");
    // A failed copy creates no destination file.
    EXPECT_FALSE(CopyFile(dir_ / "missing", dir_ / "c.txt", false));
    EXPECT_FALSE(PathExists(dir_ / "c.txt"));
}

TEST_F(FilesTest, FindFilesMatchesPatternsWithoutRegardToCase) {
    test::WriteFile(dir_ / "Setup.EXE", "");
    test::WriteFile(dir_ / "b.exe", "");
    test::WriteFile(dir_ / "readme.txt", "");
    // WriteFile creates the parent folders, so folder.exe is a folder that also matches *.exe.
    test::WriteFile(dir_ / "folder.exe/inner", "");
    // Folders get a trailing slash so the directory flag is part of each comparison.
    const auto names = [](const std::vector<FindEntry>& entries) {
        std::vector<std::string> result;
        for (const FindEntry& e : entries) {
            result.push_back(e.name + (e.isDirectory ? "/" : ""));
        }
        return result;
    };
    // Results come sorted without regard to case (b.exe, folder.exe, Setup.EXE), although S sorts
    // before b by byte value. *.* also lists . and .., and ? matches one character only.
    EXPECT_EQ(names(FindFiles(dir_.path(), "*.exe")),
              (std::vector<std::string>{"b.exe", "folder.exe/", "Setup.EXE"}));
    EXPECT_EQ(
        names(FindFiles(dir_.path(), "*.*")),
        (std::vector<std::string>{"./", "../", "b.exe", "folder.exe/", "readme.txt", "Setup.EXE"}));
    EXPECT_EQ(names(FindFiles(dir_.path(), "?.exe")), (std::vector<std::string>{"b.exe"}));
    EXPECT_EQ(names(FindFiles(dir_.path(), "readme.*")), (std::vector<std::string>{"readme.txt"}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(FindFiles(dir_ / "missing", "*.*").empty());
}

TEST_F(FilesTest, OutputFileRefusesWhatIsReadOnly) {
    test::WriteFile(dir_ / "locked/old.bin", "old");
    ASSERT_TRUE(SetReadOnlyAttribute(dir_ / "locked/old.bin"));
    test::WriteFile(dir_ / "open/.keep", "");
    ASSERT_TRUE(CreateDirectory(dir_ / "readonly"));
    // Mode 0555 removes write permission on the folder, so no new file should be created in it.
    ASSERT_EQ(chmod((dir_ / "readonly").c_str(), 0555), 0);
    struct Case {
        const char* name;
        std::string path;
        bool created;
    };
    // Create succeeds only for a new file in a writable existing folder. A read-only file, a
    // read-only or missing folder and a path naming a folder are each refused, and IsOpen agrees
    // with the result.
    const Case cases[] = {
        {"new file", dir_ / "open/new.bin", true},
        {"read-only file", dir_ / "locked/old.bin", false},
        {"read-only folder", dir_ / "readonly/testFile.txt", false},
        {"missing folder", dir_ / "missing/new.bin", false},
        {"a folder", dir_ / "open", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile file;
        EXPECT_EQ(file.Create(c.path), c.created);
        EXPECT_EQ(file.IsOpen(), c.created);
    }
    // Failed creates leave no new file and leave the read-only file's content untouched.
    EXPECT_FALSE(PathExists(dir_ / "readonly/testFile.txt"));
    EXPECT_EQ(test::ReadFile(dir_ / "locked/old.bin"), "old");
}

TEST_F(FilesTest, OutputFileWritesAndReplaces) {
    test::WriteFile(dir_ / "out.bin", "previous longer content");
    OutputFile file;
    // Create truncates: the earlier, longer content leaves no tail after "abcdef". Writes append
    // in call order.
    ASSERT_TRUE(file.Create(dir_ / "out.bin"));
    EXPECT_TRUE(file.Write("abc", 3));
    EXPECT_TRUE(file.Write("def", 3));
    EXPECT_TRUE(file.Close());
    // Once closed, both Write and a second Close return false.
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(test::ReadFile(dir_ / "out.bin"), "abcdef");

    ASSERT_TRUE(SetCreationAndWriteTime(dir_ / "out.bin", 1300000000));
    FileStatus status;
    ASSERT_TRUE(GetFileStatus(dir_ / "out.bin", &status));
    EXPECT_EQ(status.lastWriteTime, 1300000000);
    // Setting times on a missing file fails.
    EXPECT_FALSE(SetCreationAndWriteTime(dir_ / "none.bin", 1300000000));
}

// The destination is a symbolic link to a file outside the copy folder. CopyFile must replace the
// link with a regular file and leave the link's target as it was.
TEST(FilesCopy, CopyReplacesALinkAtTheDestinationNeverWritesThroughIt) {
    test::TempDir dir;
    test::WriteFile(dir / "source.exe", std::string(200000, 's'));
    test::WriteFile(dir / "outside/victim", "outside");
    ASSERT_EQ(::mkdir((dir / "copy").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir / "outside/victim").c_str(), (dir / "copy/setup.exe").c_str()), 0);
    ASSERT_TRUE(CopyFile(dir / "source.exe", dir / "copy/setup.exe", false));
    EXPECT_EQ(test::ReadFile(dir / "outside/victim"), "outside");
    EXPECT_EQ(test::ReadFile(dir / "copy/setup.exe"), std::string(200000, 's'));
}

}  // namespace
}  // namespace vx::platform
