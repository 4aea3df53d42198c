/*
 * Checks that a TempMachine answers the known-folder, system-folder, temp-path and environment
 * queries with paths below its root. A known folder missing on disk is not reported.
 * SetEnvironmentOverride hides or replaces a variable for later lookups until
 * ClearEnvironmentOverrides restores the machine's own values.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/machine.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

TEST(KnownFolders, AllLieBelowTheMachineRoot) {
    test::TempMachine machine;
    const std::string& root = machine.root();
    struct Case {
        KnownFolder folder;
        std::string path;
    };
    // Each folder maps to a fixed path below the root, written with forward slashes.
    const Case cases[] = {
        {KnownFolder::Personal, root + "/Users/User/Documents"},
        {KnownFolder::CommonPrograms, root + "/ProgramData/Microsoft/Windows/Start Menu/Programs"},
        {KnownFolder::CommonDesktop, root + "/Users/Public/Desktop"},
        {KnownFolder::Windows, root + "/Windows"},
        {KnownFolder::System, root + "/Windows/System32"},
        {KnownFolder::ProgramFiles, root + "/Program Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path;
        ASSERT_TRUE(GetKnownFolder(c.folder, &path));
        EXPECT_EQ(path, c.path);
        EXPECT_TRUE(IsDirectory(path));
    }
    std::string path;
    ASSERT_TRUE(GetTempPath(&path));
    // Of these answers, only the temp path ends with a separator.
    EXPECT_EQ(path, root + "/Temp/");
    ASSERT_TRUE(GetSystemDirectory(&path));
    EXPECT_EQ(path, root + "/Windows/System32");
    ASSERT_TRUE(GetWindowsDirectory(&path));
    EXPECT_EQ(path, root + "/Windows");
    // Variable names are matched without regard to case.
    for (const char* name : {"ProgramFiles", "programfiles(x86)"}) {
        ASSERT_TRUE(GetEnvironmentVariable(name, &path)) << name;
        EXPECT_EQ(path, root + "/Program Files");
    }

    // A folder missing from the machine is not reported.
    std::filesystem::remove_all(root + "/Users/Public/Desktop");
    EXPECT_FALSE(GetKnownFolder(KnownFolder::CommonDesktop, &path));
}

TEST(KnownFolders, EnvironmentOverrides) {
    test::TempMachine machine;
    std::string value;
    // A nullopt override hides the variable under any spelling, here looked up as PROGRAMFILES,
    // while ProgramFiles(x86) still answers.
    SetEnvironmentOverride("ProgramFiles", std::nullopt);
    EXPECT_FALSE(GetEnvironmentVariable("PROGRAMFILES", &value));
    EXPECT_TRUE(GetEnvironmentVariable("ProgramFiles(x86)", &value));

    SetEnvironmentOverride("TMP", std::nullopt);
    ASSERT_TRUE(GetTempPath(&value));  // TEMP still answers
    EXPECT_EQ(value, machine.root() + "/Temp/");
    // A TEMP override replaces the value and gets a trailing slash, so /Other becomes /Other/.
    // With TMP and TEMP both hidden, GetTempPath fails.
    SetEnvironmentOverride("TEMP", machine.root() + "/Other");
    ASSERT_TRUE(GetTempPath(&value));
    EXPECT_EQ(value, machine.root() + "/Other/");
    SetEnvironmentOverride("TEMP", std::nullopt);
    EXPECT_FALSE(GetTempPath(&value));

    // Clearing the overrides brings back the defaults.
    ClearEnvironmentOverrides();
    ASSERT_TRUE(GetEnvironmentVariable("ProgramFiles", &value));
    EXPECT_EQ(value, machine.root() + "/Program Files");
    ASSERT_TRUE(GetTempPath(&value));
    EXPECT_EQ(value, machine.root() + "/Temp/");
}

}  // namespace
}  // namespace vx::platform
