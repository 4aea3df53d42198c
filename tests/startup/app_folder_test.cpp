// The application folder taken from the module path, and the write test.
#include "startup/app_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// The folder is cut at the last '/' or '\\', whichever comes later. "/Installer.exe" gives "". A
// path with no separator comes back unchanged, and a trailing separator is simply dropped.
TEST(AppFolderFromModulePath, CutsAtTheLastSeparator) {
    const struct {
        std::string modulePath;
        std::string folder;
    } cases[] = {
        {"/opt/vantorix/Installer.exe", "/opt/vantorix"},
        {"C:\\Tools\\Installer.exe", "C:\\Tools"},
        {"C:\\Tools/mixed\\Installer.exe", "C:\\Tools/mixed"},
        {"/Installer.exe", ""},
        {"Installer.exe", "Installer.exe"},
        {"/opt/vantorix/", "/opt/vantorix"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppFolderFromModulePath(c.modulePath), c.folder) << c.modulePath;
    }
}

TEST(WriteTest, WritableFolderPassesAndLeavesNothingBehind) {
    TempDir dir;
    EXPECT_TRUE(TestFolderWritable(dir.path()));
    // The write test uses testFile.txt and must leave the folder empty.
    EXPECT_FALSE(fs::exists(dir / "testFile.txt"));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(WriteTest, LeftoverReadOnlyTestFileIsRemovedAndTheTestPasses) {
    TempDir dir;
    WriteFile(dir / "testFile.txt", "left over");
    // A leftover read-only testFile.txt must not make the test fail; it is removed.
    ASSERT_TRUE(platform::SetReadOnlyAttribute(dir / "testFile.txt"));

    EXPECT_TRUE(TestFolderWritable(dir.path()));
    EXPECT_FALSE(fs::exists(dir / "testFile.txt"));
}

TEST(WriteTest, MissingFolderFails) {
    TempDir dir;
    EXPECT_FALSE(TestFolderWritable(dir / "missing"));
    // The write test must not create a missing folder.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A folder that the user cannot write to. Root may write anywhere, so then
// the test runs in a child process that has given up root.
TEST(WriteTest, ReadOnlyFolderFailsAndLeavesNothingBehind) {
    TempDir dir;
    const std::string folder = dir / "readonly";
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exits 3 if dropping to 65534 fails, 1 if the folder wrongly tests writable and 0 if it
        // does not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        ::_exit(TestFolderWritable(folder) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write test passed in a read-only folder";
    // Nothing may be left in the folder even when the test fails.
    EXPECT_FALSE(fs::exists(folder + "/testFile.txt"));
}

}  // namespace
}  // namespace vx
