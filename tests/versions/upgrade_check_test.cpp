// The upgrade check against a loopback server: the upgrade information,
// the exact title comparison, the release notes, and the download of the
// announced installer.
#include "versions/upgrade_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"
#include "versions/installer_library.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Server folders for the release notes and for the announced installer.
constexpr const char* kNotesPath = "/notes/";
constexpr const char* kInstallerPath = "/installers/";

// Builds an upgrade-information file with CRLF line ends. An empty argument leaves its key out,
// and the version number is always 9.3.0.540.
std::string InfoText(const std::string& name, const std::string& notesName,
                     const std::string& notesFolder, const std::string& installer = "") {
    std::string text = "[Version Upgrade Info]\r\n";
    if (!name.empty())
        text += "LatestVersionName=" + name + "\r\n";
    text += "LatestVersionNumber=9.3.0.540\r\n";
    if (!notesName.empty())
        text += "ReleaseNotesFileName=" + notesName + "\r\n";
    if (!notesFolder.empty())
        text += "ReleaseNotesFilePath=" + notesFolder + "\r\n";
    if (!installer.empty()) {
        text += "InstallerFileName=" + installer + "\r\n";
    }
    return text;
}

class UpgradeCheckTest : public ::testing::Test {
  protected:
    UpgradeCheckTest() {
        // The one notes file that the cases can point at.
        server_.Route(kNotesPath + std::string("notes.rtf"), {.body = "{\\rtf1 x}"});
    }

    void ServeInfo(const std::string& text) {
        server_.Route(std::string(kUpgradeInfoFolder) + kUpgradeInfoFileName, {.body = text});
    }
    // Each check gets the server's base URL, the shared abort flag and the scripted host.
    UpgradeCheckSource Source() { return {server_.BaseUrl(), &abort_, &host_}; }
    std::string NotesFolder() { return server_.Url(kNotesPath); }

    test::TempMachine machine_;
    test::TestHttpServer server_;
    test::ScriptedHost host_;
    std::atomic<bool> abort_{false};
};

// Only the title decides. Any name differing from kOwnInstallerTitle, even just in case or with an
// older number, gives 1; a missing name gives kNoNewerInstaller. A newer title also needs its
// release notes: a missing folder, name or file, or a name with ".." or a folder part, gives
// kReleaseNotesNotAvailable. A 404 for the information gives kUpgradeInfoNotDownloaded.
TEST_F(UpgradeCheckTest, OutcomesOverUpgradeFiles) {
    const std::string notes = NotesFolder();
    const struct {
        const char* what;
        std::string info;  // empty: not on the server
        int result;
    } cases[] = {
        {"same title", InfoText(kOwnInstallerTitle, "notes.rtf", notes), kNoNewerInstaller},
        {"title differing in case only",
         InfoText("Vantorix Glimrox SDK 9.3.0.526 installer", "notes.rtf", notes), 1},
        {"older installer under another title",
         InfoText("Vantorix Glimrox SDK 9.3.0.400 Installer", "notes.rtf", notes), 1},
        {"no name", InfoText("", "notes.rtf", notes), kNoNewerInstaller},
        {"no release-notes folder", InfoText("Newer", "notes.rtf", ""), kReleaseNotesNotAvailable},
        {"no release-notes name", InfoText("Newer", "", notes), kReleaseNotesNotAvailable},
        {"release notes missing on the server", InfoText("Newer", "gone.rtf", notes),
         kReleaseNotesNotAvailable},
        {"release-notes name climbing out", InfoText("Newer", "../notes.rtf", notes),
         kReleaseNotesNotAvailable},
        {"release-notes name with a folder", InfoText("Newer", "sub/notes.rtf", notes),
         kReleaseNotesNotAvailable},
        {"upgrade information missing", "", kUpgradeInfoNotDownloaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.info.empty()) {
            // The route is replaced by a 404, so the previous case's information is no longer
            // served.
            server_.Route(std::string(kUpgradeInfoFolder) + kUpgradeInfoFileName, {.status = 404});
        } else {
            ServeInfo(c.info);
        }
        // A fresh checker per case, so no state carries over between rows.
        UpgradeChecker checker;
        EXPECT_EQ(CheckForUpgrade(checker, Source()), c.result);
        // Result 1 fills the checker and downloads the notes into its work folder. Every other
        // result leaves the state at kStateNothingNewer with all version strings empty.
        if (c.result == 1) {
            EXPECT_EQ(checker.m_nState, UpgradeChecker::kStateNewerAvailable);
            EXPECT_EQ(checker.m_strCurrentVersionName, kOwnInstallerTitle);
            EXPECT_EQ(checker.m_strLatestVersionNumber, "9.3.0.540");
            EXPECT_EQ(checker.m_strReleaseNotesFile, checker.m_strWorkFolder + "/notes.rtf");
            EXPECT_EQ(test::ReadFile(checker.m_strWorkFolder + "/notes.rtf"), "{\\rtf1 x}");
        } else {
            EXPECT_EQ(checker.m_nState, UpgradeChecker::kStateNothingNewer);
            EXPECT_EQ(checker.m_strLatestVersionName, "");
            EXPECT_EQ(checker.m_strLatestVersionNumber, "");
            EXPECT_EQ(checker.m_strReleaseNotesFile, "");
            EXPECT_EQ(checker.m_strCurrentVersionName, "");
        }
        // Nothing lands beside the working folder.
        EXPECT_FALSE(fs::exists(fs::path(checker.m_strWorkFolder).parent_path() / "notes.rtf"));
    }
}

TEST_F(UpgradeCheckTest, ServerDownAndNoWorkFolder) {
    UpgradeChecker checker;
    // Nothing answers on loopback port 1, and the host here is null.
    EXPECT_EQ(CheckForUpgrade(checker, {"http://127.0.0.1:1", &abort_, nullptr}),
              kUpgradeInfoNotDownloaded);
    EXPECT_EQ(checker.m_nState, UpgradeChecker::kStateNothingNewer);

    ServeInfo(InfoText("Newer", "notes.rtf", NotesFolder()));
    checker.m_strWorkFolder.clear();
    EXPECT_EQ(CheckForUpgrade(checker, Source()), kUpgradeInfoNotDownloaded);
    // With no work folder the check fails before sending a single request.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(UpgradeCheckTest, AbortEndsAStalledCheckQuickly) {
    server_.Route(std::string(kUpgradeInfoFolder) + kUpgradeInfoFileName,
                  {.body = std::string(1000, 'x'), .stallAfter = 10, .stallMs = 20000});
    UpgradeChecker checker;
    std::thread worker([&] { CheckForUpgrade(checker, Source()); });
    // Gives the worker time to get into the stalled download before the abort is raised.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    abort_ = true;
    worker.join();
    // The check must return within one second of the abort, long before the stall ends.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(checker.m_nState, UpgradeChecker::kStateNothingNewer);
}

// With true, the installer goes into the library, the refresh runs once and one message is shown.
// A file already there is not downloaded again but is still reported. With false, the user is
// asked for a folder. Cancelling returns false and adds no message. A picked folder receives the
// file and a message with its full path.
TEST_F(UpgradeCheckTest, NewInstallerGoesIntoTheLibraryOrAPickedFolder) {
    const std::string installer = "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";
    std::string info = InfoText("Newer", "notes.rtf", NotesFolder(), installer);
    info += "InstallerFilePath=" + server_.Url(kInstallerPath) + "\r\n";
    ServeInfo(info);
    server_.Route(kInstallerPath + installer, {.body = "new installer"});
    UpgradeChecker checker;
    ASSERT_EQ(CheckForUpgrade(checker, Source()), 1);

    test::TempDir app;
    int refreshes = 0;
    std::string target;
    ASSERT_TRUE(DownloadNewInstaller(
        host_, checker, app.path(), true, [&] { ++refreshes; }, &target));
    EXPECT_EQ(test::ReadFile(InstallerLibraryFolder(app.path()) + "/" + installer),
              "new installer");
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(host_.MessageTexts().size(), 1u);
    EXPECT_EQ(
        host_.MessageTexts()[0],
        NewInstallerMessage("9.3.0.540", InstallerLibraryFolder(app.path()), installer, true));
    EXPECT_NE(host_.MessageTexts()[0].find("Please go to the 'Home' page"), std::string::npos);

    // Already there: no download, the message at once.
    const int requests = server_.RequestCount(kInstallerPath + installer);
    ASSERT_TRUE(DownloadNewInstaller(host_, checker, app.path(), true, nullptr));
    EXPECT_EQ(server_.RequestCount(kInstallerPath + installer), requests);

    // Read-only application folder: a picked folder, or nothing at all.
    test::TempDir picked;
    host_.QueueFolder(std::nullopt);
    EXPECT_FALSE(DownloadNewInstaller(host_, checker, app.path(), false, [&] { ++refreshes; }));
    EXPECT_EQ(host_.FolderTitles().back(), kNewVersionFolderTitle);
    // Still two messages: the cancelled pick showed none.
    EXPECT_EQ(host_.MessageTexts().size(), 2u);
    host_.QueueFolder(picked.path());
    ASSERT_TRUE(DownloadNewInstaller(host_, checker, app.path(), false, nullptr));
    EXPECT_EQ(test::ReadFile(picked / installer), "new installer");
    EXPECT_EQ(host_.MessageTexts().back(),
              "Successfully downloaded the new installer version 9.3.0.540.\n" + picked.path() +
                  "/" + installer);
}

// Names with "..", an absolute path or a backslash are refused before any dialog or message
// appears.
TEST_F(UpgradeCheckTest, UnsafeInstallerNamesAreRefused) {
    for (const std::string name :
         {"../VantorixGlimroxSDK_Installer.exe", "/tmp/x.exe", "a\\b.exe", ".."}) {
        SCOPED_TRACE(name);
        std::string info = InfoText("Newer", "notes.rtf", NotesFolder(), name);
        info += "InstallerFilePath=" + server_.Url(kInstallerPath) + "\r\n";
        ServeInfo(info);
        UpgradeChecker checker;
        ASSERT_EQ(CheckForUpgrade(checker, Source()), 1);
        test::TempDir app;
        EXPECT_FALSE(DownloadNewInstaller(host_, checker, app.path(), true, nullptr));
        EXPECT_TRUE(host_.DialogsRun().empty());
        EXPECT_TRUE(host_.MessageTexts().empty());
    }
}

}  // namespace
}  // namespace vx
