/*
 * Tests ShellExecute and the shell-link helpers. ShellExecute returns 42 where a launch works, and
 * 2, 3 or 31 for a missing file, a missing folder or no program to open with. Executables are
 * started directly. Documents, folders and addresses go to the program named by
 * VANTORIX_SHELL_OPEN, which the fixture provides as opener.sh. opener.sh writes "$1|$(pwd)" to
 * opened.txt. Launched programs write their results to files, so AwaitFile polls those files.
 * ScopedEnv changes environment variables for one scope and restores them afterwards.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/system.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// Waits up to 5 s for a file to have content.
std::string AwaitFile(const std::string& path) {
    // There are 500 rounds of 10 ms. A file counts as done only once it ends in a newline, so a
    // half-written line is not taken. After the timeout, whatever is there is returned so the
    // failing EXPECT shows it.
    for (int i = 0; i < 500; ++i) {
        const std::string content = test::ReadFile(path);
        if (!content.empty() && content.back() == '\n') {
            return content;
        }
        Sleep(10);
    }
    return test::ReadFile(path);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is remembered so the destructor can put it back. A null value unsets the
        // variable instead.
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // Copying is deleted so that the restore runs only once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

class ShellTest : public ::testing::Test {
  protected:
    // The script must be made executable before it can be used as an opener.
    ShellTest() {
        // An opener that notes what it was asked to open.
        test::WriteFile(dir_ / "opener.sh",
                        "#!/bin/sh\necho \"$1|$(pwd)\" > \"" + (dir_ / "opened.txt") + "\"\n");
        chmod((dir_ / "opener.sh").c_str(), 0755);
    }
    test::TempMachine machine_;
    test::TempDir dir_;
};

TEST_F(ShellTest, ExecutablesStartWithTheirParametersAndFolder) {
    // Prints each argument in brackets and then the working folder. It writes to a .tmp file and
    // renames it, so AwaitFile never reads a partial result.
    test::WriteFile(dir_ / "app/Setup.EXE",
                    "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" + (dir_ / "ran.txt") +
                        ".tmp\"\npwd >> \"" + (dir_ / "ran.txt") + ".tmp\"\nmv \"" +
                        (dir_ / "ran.txt") + ".tmp\" \"" + (dir_ / "ran.txt") + "\"\n");
    // The file is addressed with a backslash although it was written with a slash. "/a \"b c\""
    // must split into two arguments, keeping the quoted part whole, and machine_.root() must
    // become the working folder.
    EXPECT_EQ(ShellExecute("open", dir_ / "app\\Setup.EXE", "/a \"b c\"", machine_.root(), kSwShow),
              42);
    EXPECT_EQ(AwaitFile(dir_ / "ran.txt"), "[/a]\n[b c]\n" + machine_.root() + "\n");
}

TEST_F(ShellTest, ResultCodes) {
    ScopedEnv opener("VANTORIX_SHELL_OPEN", (dir_ / "opener.sh").c_str());
    test::WriteFile(dir_ / "doc.pdf", "%PDF");
    struct Case {
        const char* name;
        std::string file;
        std::string folder;
        int result;
    };
    // A missing parent folder gives 3, as does a missing working folder even when the file exists.
    // A relative name is resolved against the working folder: 42 if found, 2 if not.
    const Case cases[] = {
        {"missing file", dir_ / "none.pdf", "", 2},
        {"missing folder", dir_ / "nofolder/none.pdf", "", 3},
        {"missing working folder", dir_ / "doc.pdf", dir_ / "nofolder", 3},
        {"empty file", "", "", 2},
        {"relative to the working folder", "doc.pdf", dir_.path(), 42},
        {"relative, missing", "none.pdf", dir_.path(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellExecute("open", c.file, "", c.folder, kSwShow), c.result);
    }
    // Only the "open" verb is handled here, so "print" gives 31 even though an opener is set.
    EXPECT_EQ(ShellExecute("print", dir_ / "doc.pdf", "", "", kSwShow), 31);
}

TEST_F(ShellTest, DocumentsFoldersAndAddressesGoToTheOpener) {
    test::WriteFile(dir_ / "doc.pdf", "%PDF");
    struct Case {
        std::string file;
        std::string folder;
        std::string opened;
    };
    // The folder case expects "path|path", since the working folder is also passed. The address is
    // handed over as it is. Only the start of the output is compared, so the document case ignores
    // the working folder.
    const Case cases[] = {
        {dir_ / "doc.pdf", "", dir_ / "doc.pdf"},
        {dir_.path(), dir_.path(), dir_.path() + "|" + dir_.path()},
        {"http://127.0.0.1:8701/vantorix/", "", "http://127.0.0.1:8701/vantorix/"},
    };
    ScopedEnv opener("VANTORIX_SHELL_OPEN", (dir_ / "opener.sh").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Removes the previous case's output so that AwaitFile cannot return it.
        unlink((dir_ / "opened.txt").c_str());
        EXPECT_EQ(ShellExecute("open", c.file, "", c.folder, kSwShow), 42);
        const std::string opened = AwaitFile(dir_ / "opened.txt");
        EXPECT_EQ(opened.substr(0, c.opened.size()), c.opened);
    }
}

TEST_F(ShellTest, NoOpenerMeansNoAssociatedProgram) {
    test::WriteFile(dir_ / "doc.pdf", "%PDF");
    {
        // An opener variable that names a nonexistent file also gives 31.
        ScopedEnv opener("VANTORIX_SHELL_OPEN", (dir_ / "no-such-opener").c_str());
        EXPECT_EQ(ShellExecute("open", dir_ / "doc.pdf", "", "", kSwShow), 31);
    }
    ScopedEnv noOpener("VANTORIX_SHELL_OPEN", nullptr);
    ScopedEnv path("PATH", dir_.path().c_str());  // no xdg-open there
    EXPECT_EQ(ShellExecute("open", dir_ / "doc.pdf", "", "", kSwShow), 31);
    EXPECT_EQ(ShellExecute("open", "https://127.0.0.1/", "", "", kSwShow), 31);
    // Missing files are reported before the opener is looked for.
    EXPECT_EQ(ShellExecute("open", dir_ / "none.pdf", "", "", kSwShow), 2);
}

TEST_F(ShellTest, ShellLinksRoundTrip) {
    // The name has spaces and parentheses, and the Name entry is the file name without ".lnk".
    const std::string link = dir_ / "Trellon 1.0.0.1(3587).lnk";
    const std::string target = "C:\\Program Files\\Haldreth AS\\Trellon\\gui\\Trellon.gui.exe";
    ASSERT_TRUE(CreateShellLink(link, target, "", "C:\\Program Files\\Haldreth AS\\Trellon\\gui"));
    ShellLink read;
    ASSERT_TRUE(ReadShellLink(link, &read));
    EXPECT_EQ(read.target, target);
    EXPECT_EQ(read.arguments, "");
    EXPECT_EQ(read.workingFolder, "C:\\Program Files\\Haldreth AS\\Trellon\\gui");
    const std::string content = test::ReadFile(link);
    EXPECT_NE(content.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(content.find("Name=Trellon 1.0.0.1(3587)\n"), std::string::npos);

    // Saving again replaces the link.
    ASSERT_TRUE(CreateShellLink(link, "/opt/x", "--flag", "/opt"));
    ASSERT_TRUE(ReadShellLink(link, &read));
    EXPECT_EQ(read.target, "/opt/x");
    EXPECT_EQ(read.arguments, "--flag");

    // A link whose folder does not exist cannot be created.
    EXPECT_FALSE(CreateShellLink(dir_ / "missing/x.lnk", "/opt/x", "", ""));
    // A target with a line break is refused, since written as is it would add a second Exec line
    // to the entry.
    EXPECT_FALSE(CreateShellLink(link, "/opt/x\nExec=evil", "", ""));
    test::WriteFile(dir_ / "plain.lnk", "not a link");
    // A file without the entry's layout is not read as a link, and neither is a missing file.
    EXPECT_FALSE(ReadShellLink(dir_ / "plain.lnk", &read));
    EXPECT_FALSE(ReadShellLink(dir_ / "none.lnk", &read));
}

}  // namespace
}  // namespace vx::platform
