// Appending entries to the machine "Path".
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "components/machine_path.h"
#include "machine_setup.h"
#include "platform/registry.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;

// Case is one row of the table: the Path before, the entry to append, the expected return value
// and the Path after.
struct Case {
    const char* label;
    std::string before;
    std::string entry;
    bool result;
    std::string after;
};

TEST(MachinePath, AppendsOnceAndKeepsWhatIsThere) {
    // longPath leaves room for ten characters. ";/rt/IPP92" is exactly ten, so it reaches the 2047
    // limit; ";/rt/IPP924" is eleven, one too many.
    const std::string longPath(kMachinePathMaxChars - 10, 'x');
    // The presence check ignores case and matches any substring, so an entry inside a longer one
    // counts as present and returns true with nothing written. A semicolon is always added, even
    // after a trailing one or to an empty Path. Presence is checked before length, so an over-long
    // Path that already holds the entry still succeeds.
    const std::vector<Case> cases = {
        {"appended", "C:\\Windows", "/rt/OpenCv23", true, "C:\\Windows;/rt/OpenCv23"},
        {"present in another case", "C:\\Windows;/RT/opencv23", "/rt/OpenCv23", true,
         "C:\\Windows;/RT/opencv23"},
        {"present as part of a longer entry", "C:\\Windows;/rt/OpenCv23\\bin", "/rt/OpenCv23", true,
         "C:\\Windows;/rt/OpenCv23\\bin"},
        {"ending in a semicolon", "C:\\Windows;", "/rt/IPP924", true, "C:\\Windows;;/rt/IPP924"},
        {"empty", "", "/rt/IPP924", true, ";/rt/IPP924"},
        {"fits exactly", longPath, "/rt/IPP92", true, longPath + ";/rt/IPP92"},
        {"one too long", longPath, "/rt/IPP924", false, longPath},
        {"far too long", std::string(3000, 'y'), "/rt/IPP924", false, std::string(3000, 'y')},
        {"far too long but present", std::string(3000, 'y') + ";/rt/IPP924", "/RT/ipp924", true,
         std::string(3000, 'y') + ";/rt/IPP924"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempMachine machine;
        SetMachinePath(c.before);
        EXPECT_EQ(AppendToMachinePath(c.entry), c.result);
        EXPECT_EQ(MachinePath(), c.after);
    }
}

TEST(MachinePath, FailureTextSaysWhyAndWhichFolderToAddByHand) {
    TempMachine machine;
    // 2042 characters plus ";/rt/IPP924" (11) gives 2053, which is over the 2047 limit.
    SetMachinePath(std::string(kMachinePathMaxChars - 5, 'x'));
    ASSERT_FALSE(AppendToMachinePath("/rt/IPP924"));
    EXPECT_EQ(MachinePathFailureText("/rt/IPP924"),
              "Error: Unable to add the folder \"/rt/IPP924\" to the machine Path: the Path "
              "would be longer than 2047 characters. Please add this folder to the Path by hand.");
}

// The value must stay REG_EXPAND_SZ so that %VARIABLE% references in Path are still expanded after
// an append.
TEST(MachinePath, IsStoredAsExpandableString) {
    TempMachine machine;
    SetMachinePath("C:\\Windows");
    ASSERT_TRUE(AppendToMachinePath("/rt/IPP924"));
    platform::RegKey key;
    ASSERT_EQ(key.Open(platform::Hive::LocalMachine,
                       "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                       platform::RegAccess::Read),
              platform::kErrorSuccess);
    platform::RegType type = platform::RegType::None;
    std::string value;
    ASSERT_EQ(key.QueryValue("Path", &type, &value, 4096), platform::kErrorSuccess);
    EXPECT_EQ(type, platform::RegType::ExpandSz);
}

// With the Path value deleted, the append fails and creates no value; MachinePath then reads "".
TEST(MachinePath, WithoutAPathValueNothingIsWritten) {
    TempMachine machine;
    {
        platform::RegKey key;
        ASSERT_EQ(key.Open(platform::Hive::LocalMachine,
                           "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                           platform::RegAccess::Write),
                  platform::kErrorSuccess);
        key.DeleteValue("Path");
    }
    EXPECT_FALSE(AppendToMachinePath("/rt/IPP924"));
    EXPECT_EQ(MachinePath(), "");
}

// A Path stored as a DWORD counts as unreadable: the append fails and the value is left as the
// DWORD 1 instead of being replaced by text.
TEST(MachinePath, AValueThatIsNotTextIsUnreadableAndKept) {
    TempMachine machine;
    SetDword(platform::Hive::LocalMachine,
             "System\\CurrentControlSet\\Control\\Session Manager\\Environment", "Path", 1);
    EXPECT_FALSE(AppendToMachinePath("/rt/IPP924"));
    platform::RegKey key;
    ASSERT_EQ(key.Open(platform::Hive::LocalMachine,
                       "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                       platform::RegAccess::Read),
              platform::kErrorSuccess);
    std::uint32_t value = 0;
    EXPECT_EQ(key.QueryDword("Path", &value), platform::kErrorSuccess);
    EXPECT_EQ(value, 1u);
}

// Installs in three processes append to "Path" at the same moment, round
// after round: every entry of each must be there at the end.
TEST(MachinePath, ProcessesAppendingAtOnceLoseNoEntry) {
    TempMachine machine;
    SetMachinePath("C:\\Windows");
    constexpr int kProcesses = 3;
    constexpr int kRounds = 80;
    // Entries run from "/0e000" to "/2e079". Each is six characters and unique, and is seven with
    // its separator, which the final size check relies on.
    const auto entry = [](int process, int round) {
        char text[32];
        std::snprintf(text, sizeof text, "/%de%03d", process, round);
        return std::string(text);
    };
    // The pipe is a start gate. A child's read returns 0 only when every write end is closed,
    // which includes its own inherited copy, so each child closes start[1] first. The parent
    // closes its copy after all forks.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[kProcesses] = {};
    for (int process = 0; process < kProcesses; ++process) {
        children[process] = fork();
        ASSERT_GE(children[process], 0);
        if (children[process] == 0) {
            close(start[1]);
            char go = 0;
            const bool started = read(start[0], &go, 1) == 0;  // both start together
            bool ok = started;
            for (int round = 0; round < kRounds; ++round) {
                // The append is evaluated before ok, so every round still runs after an earlier
                // failure.
                ok = AppendToMachinePath(entry(process, round)) && ok;
            }
            // _exit skips atexit handlers and static destructors in the forked child.
            _exit(ok ? 0 : 1);
        }
    }
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string path = MachinePath();
    int missing = 0;
    for (int process = 0; process < kProcesses; ++process) {
        for (int round = 0; round < kRounds; ++round) {
            // A fixed-width entry cannot be found inside another distinct entry, so a match means
            // that exact entry was appended.
            missing += path.find(entry(process, round)) == std::string::npos ? 1 : 0;
        }
    }
    EXPECT_EQ(missing, 0) << path;
    // 10 + 3 * 80 * 7 = 1690 characters, within the limit. The size matches only if each entry was
    // appended exactly once and no write from another process was lost.
    EXPECT_EQ(path.size(), std::string("C:\\Windows").size() + kProcesses * kRounds * 7);
}

}  // namespace
}  // namespace vx
