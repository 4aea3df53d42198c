// The installer library: which files are family installers, tidying the
// application folder into the library, the version list, and switching.
#include "versions/installer_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_host.h"
#include "support/temp_machine.h"
#include "version_stamp.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A file name of the installer family, used both in the application folder and in the library so a
// test can put the same name on either side.
constexpr const char* kNewer = "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";

class InstallerLibraryTest : public ::testing::Test {
  protected:
    InstallerLibraryTest() { Stamp(Own(), "9.3.0.526", "120825"); }

    // A copy of a built program carrying the given identity.
    void Stamp(const std::string& path, const std::string& version, const std::string& build) {
        // Files are also stamped straight into the library before its folder exists, so the parent
        // folders are created first.
        fs::create_directories(fs::path(path).parent_path());
        // Every family file in these tests is a copy of the stub program; only its version and
        // build stamp differ.
        demo::WriteStampedCopy(test::BinDir() + "/vxinstallerstub", path, version, build,
                               "Vantorix Version Manager");
    }
    std::string Own() const { return app_ / kOwnInstallerFileName; }
    std::string Library() const { return InstallerLibraryFolder(app_.path()); }
    std::string InLibrary(const std::string& name) const { return Library() + "/" + name; }

    test::TempDir app_;
    test::ScriptedHost host_;
};

// The preset "x" and "y" show that a failed read clears both outputs. A stamped file gives 1. A
// stamp with an empty build reads back as an empty build. A shell script gives -1 and leaves both
// strings empty.
TEST_F(InstallerLibraryTest, ReadsTheIdentityOfStampedFilesOnly) {
    std::string version = "x";
    std::string build = "y";
    EXPECT_EQ(ReadInstallerVersion(Own(), &version, &build), 1);
    EXPECT_EQ(version, "9.3.0.526");
    EXPECT_EQ(build, "120825");
    Stamp(app_ / "plain.exe", "1.2.3.65535", "");
    EXPECT_EQ(ReadInstallerVersion(app_ / "plain.exe", &version, &build), 1);
    EXPECT_EQ(version, "1.2.3.65535");
    EXPECT_EQ(build, "");
    test::WriteFile(app_ / "text.exe", "#!/bin/sh\n");
    EXPECT_EQ(ReadInstallerVersion(app_ / "text.exe", &version, &build), -1);
    EXPECT_EQ(version, "");
    EXPECT_EQ(build, "");
}

// A file is moved only if all of these hold: it is a stamped regular file, its name begins with
// the family spelling in exact letter case, contains "Installer" and ends in ".exe". Unstamped
// files, folders, links, the lock file and the running installer stay. Two table rows qualify, so
// the tidy returns 2.
TEST_F(InstallerLibraryTest, TidyMovesOnlyOtherFamilyInstallers) {
    enum Kind { Stamped, Unstamped, Folder, Link };
    const struct {
        std::string name;
        Kind kind;
        bool moved;
    } cases[] = {
        {kNewer, Stamped, true},
        {"VantorixGlimroxSDK_9_3_0_400_Installer.exe", Stamped, true},
        {"VantorixGlimroxSDK_Tools.exe", Stamped, false},        // no "Installer"
        {"MyVantorixGlimroxSDK_Installer.exe", Stamped, false},  // wrong beginning
        {"vantorixglimroxsdk_9_Installer.exe", Stamped, false},  // letter case
        {"VantorixGlimroxSDK_9_Installer.exe.txt", Stamped, false},
        {"VantorixGlimroxSDK_plain_Installer.exe", Unstamped, false},
        {"VantorixGlimroxSDK_folder_Installer.exe", Folder, false},
        {"VantorixGlimroxSDK_link_Installer.exe", Link, false},
        {"_VantorixInstallData.lock", Unstamped, false},
    };
    for (const auto& c : cases) {
        const std::string path = app_ / c.name;
        switch (c.kind) {
            case Stamped:
                Stamp(path, "9.3.0.540", "1");
                break;
            case Unstamped:
                test::WriteFile(path, "data");
                break;
            case Folder:
                fs::create_directories(path);
                break;
            case Link:
                // The link points at kNewer, which the tidy moves away, so afterwards the link
                // dangles.
                fs::create_symlink(app_ / kNewer, path);
                break;
        }
    }
    // The return value counts the files moved. The please-wait display is shown once and is hidden
    // again before the call returns.
    EXPECT_EQ(TidyInstallerLibrary(host_, Own(), 10), 2);
    EXPECT_EQ(host_.PleaseWaitShown(), 1);
    EXPECT_FALSE(host_.PleaseWaitVisible());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(InLibrary(c.name)), c.moved);
        // symlink_status does not follow the link, so the dangling link still counts as present
        // where exists would report it gone.
        EXPECT_EQ(fs::symlink_status(app_ / c.name).type() != fs::file_type::not_found, !c.moved);
    }
    EXPECT_TRUE(fs::exists(Own()));
    // Nothing left to move: no pause.
    EXPECT_EQ(TidyInstallerLibrary(host_, Own(), 10), 0);
    // The counter stays at 1: a tidy that has nothing to move shows no please-wait.
    EXPECT_EQ(host_.PleaseWaitShown(), 1);
}

// The library already holds kNewer stamped 540, and the application folder holds a 541 of the same
// name. The tidy moves nothing, keeps the library's 540 and leaves the 541 where it was.
TEST_F(InstallerLibraryTest, TidyNeverReplacesALibraryInstaller) {
    Stamp(InLibrary(kNewer), "9.3.0.540", "121015");
    test::WriteFile(InLibrary("marker"), "");
    Stamp(app_ / kNewer, "9.3.0.541", "121015");
    EXPECT_EQ(TidyInstallerLibrary(host_, Own(), 0), 0);
    std::string version;
    std::string build;
    ASSERT_EQ(ReadInstallerVersion(InLibrary(kNewer), &version, &build), 1);
    EXPECT_EQ(version, "9.3.0.540");
    EXPECT_TRUE(fs::exists(app_ / kNewer));
}

TEST_F(InstallerLibraryTest, ListIsSortedWithTheRunningInstallerSelected) {
    Stamp(InLibrary(kNewer), "9.3.0.540", "121015");
    Stamp(InLibrary("VantorixGlimroxSDK_private_Installer.exe"), "9.3.0.100", "");
    Stamp(InLibrary("VantorixGlimroxSDK_same_Installer.exe"), "9.3.0.526", "120825");
    fs::create_directories(InLibrary("VantorixGlimroxSDK_dir_Installer.exe"));
    test::WriteFile(InLibrary("VantorixGlimroxSDK_text_Installer.exe"), "x");
    const InstallerList list = FillInstallerList(Own(), app_.path());
    EXPECT_EQ(list.entries, (std::vector<std::string>{"9.3.0.100", "9.3.0.526 (120825)",
                                                      "9.3.0.526 (120825)", "9.3.0.540 (121015)"}));
    EXPECT_EQ(list.currentText, "9.3.0.526 (120825)");
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(FindCurrentEntry(list), 1);

    // The running installer without a readable identity.
    fs::remove(Own());
    // When the running installer has no readable identity, the current text falls back to
    // kCurrentlyUsedVersion and the selection points at that entry.
    test::WriteFile(Own(), "#!/bin/sh\n");
    const InstallerList unread = FillInstallerList(Own(), app_.path());
    EXPECT_EQ(unread.currentText, kCurrentlyUsedVersion);
    EXPECT_EQ(unread.entries.at(unread.selected), kCurrentlyUsedVersion);
    // A running installer without private build keeps the parentheses.
    EXPECT_EQ(InstallerEntryText("1.0.0.0", "", true), "1.0.0.0 ()");
    EXPECT_EQ(InstallerEntryText("1.0.0.0", "", false), "1.0.0.0");
}

TEST_F(InstallerLibraryTest, SwitchFailuresAndTheirMessages) {
    // This text gives NothingToDo and shows no message at all.
    EXPECT_EQ(SwitchInstaller(host_, app_.path(), "currently USED version"),
              SwitchResult::NothingToDo);
    EXPECT_TRUE(host_.MessageTexts().empty());
    // The running installer's own entry: there is no such file in the library.
    EXPECT_EQ(SwitchInstaller(host_, app_.path(), "9.3.0.526 (120825)"), SwitchResult::NoMatch);
    // A link with a family name that points at an installer is no target.
    Stamp(app_ / "elsewhere/x.exe", "9.3.0.540", "121015");
    // The library folder is created by hand because only a link is placed in it.
    fs::create_directories(Library());
    fs::create_symlink(app_ / "elsewhere/x.exe", InLibrary(kNewer));
    EXPECT_EQ(SwitchInstaller(host_, app_.path(), "9.3.0.540 (121015)"), SwitchResult::NoMatch);
    EXPECT_TRUE(fs::is_symlink(InLibrary(kNewer)));
    // Each NoMatch shows kUnableToSwitch once, so the two failed switches leave two messages; the
    // link itself is left untouched.
    EXPECT_EQ(host_.MessageTexts(), (std::vector<std::string>{kUnableToSwitch, kUnableToSwitch}));
    // The file cannot take the place of a folder of its name.
    fs::remove(InLibrary(kNewer));
    Stamp(InLibrary(kNewer), "9.3.0.540", "121015");
    // A non-empty folder under kNewer's name in the application folder blocks the move. The result
    // is MoveFailed, with kUnableToCopyInstaller as the last message.
    fs::create_directories((app_ / kNewer) + "/inside");
    EXPECT_EQ(SwitchInstaller(host_, app_.path(), "9.3.0.540 (121015)"), SwitchResult::MoveFailed);
    EXPECT_EQ(host_.MessageTexts().back(), kUnableToCopyInstaller);
}

TEST_F(InstallerLibraryTest, SwitchMovesAndStartsTheMatchingInstaller) {
    // Two files of the same identity: the first the search returns is used.
    Stamp(InLibrary("VantorixGlimroxSDK_a_Installer.exe"), "9.3.0.540", "121015");
    Stamp(InLibrary("VantorixGlimroxSDK_b_Installer.exe"), "9.3.0.540", "121015");
    std::string started;
    EXPECT_EQ(SwitchInstaller(host_, app_.path(), "9.3.0.540 (121015)", &started),
              SwitchResult::Started);
    // The match moves from the library into the application folder and its new path is returned.
    // The other file of the same identity stays in the library, and no message is shown.
    EXPECT_EQ(started, app_ / "VantorixGlimroxSDK_a_Installer.exe");
    EXPECT_TRUE(fs::exists(started));
    EXPECT_FALSE(fs::exists(InLibrary("VantorixGlimroxSDK_a_Installer.exe")));
    EXPECT_TRUE(fs::exists(InLibrary("VantorixGlimroxSDK_b_Installer.exe")));
    EXPECT_TRUE(host_.MessageTexts().empty());
}

}  // namespace
}  // namespace vx
