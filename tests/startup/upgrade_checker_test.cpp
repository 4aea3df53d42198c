// The upgrade checker's working folder: its name, its creation below the
// machine's temporary folder, and its removal with everything in it.
#include "versions/upgrade_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/known_folders.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempMachine;

// Each case checks the name built from the temporary folder path and a local time given as year,
// month, day, hour, minute, second and millisecond. Every field is zero-padded, the year to four
// digits and the millisecond to three, so year 999 becomes 0999 and 7 ms becomes 007.
TEST(UpgradeCheckerWorkFolder, NameIsTheTemporaryFolderFollowedByTheZeroPaddedTime) {
    const struct {
        platform::LocalTime time;
        const char* name;
    } cases[] = {
        {{2026, 12, 12, 18, 5, 9, 7}, "/tmp/m/20261212180509007"},
        {{2027, 1, 2, 3, 4, 5, 600}, "/tmp/m/20270102030405600"},
        {{999, 10, 31, 23, 59, 59, 999}, "/tmp/m/09991031235959999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpgradeChecker::WorkFolderName("/tmp/m/", c.time), c.name);
    }
}

// The checker's lifetime bounds its folder: the folder must exist while the checker lives and
// accept files written into it, including one in a subfolder. Once the block ends, it must be gone
// with all of them, while the temporary folder above it stays.
TEST(UpgradeCheckerWorkFolder, CreatedAtConstructionAndRemovedWithItsContent) {
    TempMachine machine;
    std::string temp;
    ASSERT_TRUE(platform::GetTempPath(&temp));

    std::string folder;
    {
        UpgradeChecker checker;
        folder = checker.m_strWorkFolder;
        EXPECT_EQ(checker.m_nState, UpgradeChecker::kStateNotChecked);
        EXPECT_TRUE(checker.m_strLatestVersionNumber.empty());
        EXPECT_TRUE(checker.m_strReleaseNotesFile.empty());
        EXPECT_TRUE(checker.m_strCurrentVersionName.empty());
        EXPECT_TRUE(checker.m_strLatestVersionName.empty());

        ASSERT_EQ(folder.substr(0, temp.size()), temp);
        // Seventeen digits: four for the year, two each for month, day, hour, minute and second,
        // and three for milliseconds.
        EXPECT_TRUE(std::regex_match(folder.substr(temp.size()), std::regex("[0-9]{17}")))
            << folder;
        ASSERT_TRUE(fs::is_directory(folder));
        test::WriteFile(folder + "/526UpgradeInfoGlimroxSDK.ini.txt", "[Version Upgrade Info]");
        test::WriteFile(folder + "/notes/readme.rtf", "{\\rtf1}");
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_directory(temp));
}

}  // namespace
}  // namespace vx
