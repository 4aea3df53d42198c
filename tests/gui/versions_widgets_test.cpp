// The welcome page and the version-management windows: the new-version link
// shown when the sheet's check finishes, closing during a stalled check,
// the read-only folder rules, the selection tree's clicks, and the help
// window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/gui_host.h"
#include "app/help_window.h"
#include "app/installer_sheet.h"
#include "app/qt_host.h"
#include "components/install_manager.h"
#include "components/installer_config.h"
#include "components/server_folders.h"
#include "controls/download_error_window.h"
#include "controls/new_version_dialog.h"
#include "controls/new_version_link.h"
#include "controls/select_components_dialog.h"
#include "gui_fixture.h"
#include "pages/install_welcome.h"
#include "support/http_server.h"
#include "support/zip_builder.h"
#include "version_stamp.h"
#include "versions/copy_records.h"
#include "versions/help_files.h"
#include "versions/installer_library.h"
#include "versions/selection_tree.h"
#include "versions/upgrade_check.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The upgrade info the check requests for this installer; each test routes it to control what the
// check finds.
constexpr const char* kInfoPath =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/"
    "526UpgradeInfoGlimroxSDK.ini.txt";

class VersionWidgets : public test::GuiFixture {
  protected:
    VersionWidgets() {
        setenv("VANTORIX_MAIN_SERVER", server_.BaseUrl().c_str(), 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        server_.Route("/notes/n.rtf", {.body = "{\\rtf1 {\\b Changes}\\par Fixed.}"});
    }
    ~VersionWidgets() override { unsetenv("VANTORIX_MAIN_SERVER"); }

    void AnnounceNewer() {
        server_.Route(kInfoPath, {.body = "[Version Upgrade Info]\nLatestVersionName=Vantorix "
                                          "Glimrox SDK 9.3.0.540 Installer\n"
                                          "LatestVersionNumber=9.3.0.540\n"
                                          "ReleaseNotesFileName=n.rtf\nReleaseNotesFilePath=" +
                                          server_.Url("/notes/") + "\n"});
    }

    // A sheet of the welcome page alone.
    std::unique_ptr<ovDGlimroxSDKInstallerSheet> MakeSheet() {
        auto sheet =
            std::make_unique<ovDGlimroxSDKInstallerSheet>([this](ovDGlimroxSDKInstallerSheet& s) {
                welcome_ = new ovDInstallWelcomeBase("Welcome");
                welcome_->m_strOwnPath = AppFolder() + "/" +
                                         "VantorixGlimroxSDK_9_3_0_526_"
                                         "Installer_120825.exe";
                s.AddPage(welcome_);
            });
        return sheet;
    }

    test::TestHttpServer server_;
    ovDInstallWelcomeBase* welcome_ = nullptr;
};

// The link text carries the announced version, and its control id is checked. On this first and
// only page, Back is disabled and Cancel keeps the text Cancel.
TEST_F(VersionWidgets, FinishedCheckShowsTheLinkOnTheOpenWelcomePage) {
    AnnounceNewer();
    auto sheet = MakeSheet();
    sheet->show();
    ASSERT_NE(welcome_->NewVersionLink(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(welcome_->NewVersionLink()->isVisible(), 5000);
    EXPECT_EQ(welcome_->NewVersionLink()->text(), "New Installer Version 9.3.0.540 Available");
    EXPECT_EQ(welcome_->NewVersionLink()->ControlId(), ovDInstallWelcomeBase::kNewVersionLinkId);
    EXPECT_FALSE(sheet->BackButton()->isEnabled());
    EXPECT_TRUE(sheet->NextButton()->isEnabled());
    EXPECT_EQ(sheet->CancelButton()->text(), "Cancel");
}

TEST_F(VersionWidgets, LinkDownloadPutsTheInstallerIntoTheListedLibrary) {
    const std::string installer = "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";
    const std::string served = AppFolder() + "/served.exe";
    // The stub is stamped into a temporary file and its bytes become the route body. The file is
    // then removed, so the only copy is on the server.
    demo::WriteStampedCopy(test::BinDir() + "/vxinstallerstub", served, "9.3.0.540", "121015",
                           "Vantorix Version Manager");
    server_.Route("/installers/" + installer, {.body = test::ReadFile(served)});
    fs::remove(served);
    // Unlike AnnounceNewer, this info also names the installer file and its folder on the server,
    // which the download uses.
    server_.Route(kInfoPath, {.body = "[Version Upgrade Info]\nLatestVersionName=Vantorix Glimrox "
                                      "SDK 9.3.0.540 Installer\nLatestVersionNumber=9.3.0.540\n"
                                      "ReleaseNotesFileName=n.rtf\nReleaseNotesFilePath=" +
                                      server_.Url("/notes/") + "\nInstallerFileName=" + installer +
                                      "\nInstallerFilePath=" + server_.Url("/installers/") + "\n"});
    auto sheet = MakeSheet();
    sheet->show();
    QTRY_VERIFY_WITH_TIMEOUT(welcome_->NewVersionLink()->isVisible(), 5000);
    EXPECT_EQ(welcome_->InstallerVersions()->count(), 1);
    // The dialog's "Download" as soon as it is open.
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<DNewVersionAvailable*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    welcome_->NewVersionLink()->OnClicked();
    // The download lands in _VantorixInstallers beside the application. Only the message's first
    // line is checked, by a prefix test.
    EXPECT_TRUE(fs::exists(AppFolder() + "/_VantorixInstallers/" + installer));
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back().rfind(
                  "Successfully downloaded the new installer version 9.3.0.540.\n", 0),
              0u);
    // The page was entered again: the new installer is listed.
    ASSERT_EQ(welcome_->InstallerVersions()->count(), 2);
    EXPECT_GE(welcome_->InstallerVersions()->findText("9.3.0.540 (121015)"), 0);
    // The list grows from one entry to two, yet the selection stays on the currently used version.
    EXPECT_EQ(welcome_->InstallerVersions()->currentText(), kCurrentlyUsedVersion);
}

TEST_F(VersionWidgets, NoLinkWhenTheServerNamesThisInstaller) {
    server_.Route(kInfoPath, {.body = "[Version Upgrade Info]\nLatestVersionName=" +
                                      std::string(kOwnInstallerTitle) + "\n"});
    auto sheet = MakeSheet();
    sheet->show();
    // Waits for the checker's state rather than for the link. It then pumps events so any queued
    // link update has run before the link is checked as hidden.
    QTRY_COMPARE_WITH_TIMEOUT(App().m_pUpgradeChecker->m_nState.load(),
                              UpgradeChecker::kStateNothingNewer, 5000);
    test::PumpEvents(100);
    EXPECT_FALSE(welcome_->NewVersionLink()->isVisible());
}

TEST_F(VersionWidgets, ClosingDuringAStalledCheckReturnsWithinASecond) {
    // The server sends 5 of 100 bytes and then stalls for 20 seconds. Pumping 300 ms lets the
    // check reach the stall before the sheet is destroyed.
    server_.Route(kInfoPath, {.body = std::string(100, 'x'), .stallAfter = 5, .stallMs = 20000});
    auto sheet = MakeSheet();
    sheet->show();
    test::PumpEvents(300);
    const auto start = std::chrono::steady_clock::now();
    // Destroying the sheet must not wait out the stall: it returns within a second and the checker
    // ends in the nothing-newer state.
    sheet.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(App().m_pUpgradeChecker->m_nState, UpgradeChecker::kStateNothingNewer);
}

TEST_F(VersionWidgets, ReadOnlyFolderHidesTheCacheButtonsAndTheVersions) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        // A new sheet is built in each pass after the flag is set, and the four copy and version
        // widgets must follow it.
        App().m_bAppPathWritable = writable;
        auto sheet = MakeSheet();
        sheet->show();
        EXPECT_EQ(welcome_->DeleteCopyButton()->isVisible(), writable);
        EXPECT_EQ(welcome_->CreateCopyButton()->isVisible(), writable);
        EXPECT_EQ(welcome_->InstallerVersions()->isVisible(), writable);
        EXPECT_EQ(welcome_->InstallerVersionsLabel()->isVisible(), writable);
    }
}

TEST_F(VersionWidgets, NewVersionDialogShowsTheNotesOrClosesAtOnce) {
    const std::string notes = AppFolder() + "/notes.rtf";
    test::WriteFile(notes, "{\\rtf1 {\\b Changes}\\par Fixed.}");
    DNewVersionAvailable dialog(notes, "Old", "New");
    EXPECT_EQ(dialog.windowTitle(), "New Installer Version Available");
    EXPECT_TRUE(dialog.Notes()->toPlainText().contains("Changes"));
    // The notes are rendered from RTF: the text appears without its control words.
    EXPECT_FALSE(dialog.Notes()->toPlainText().contains("\\b"));
    // With the notes file gone, exec returns Rejected without any click, so the call does not
    // block the test.
    fs::remove(notes);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    // Asked while nothing is announced: the message.
    UpgradeChecker checker;
    // A fresh checker has announced nothing, so the call returns -1 and shows the download message
    // instead of a dialog.
    EXPECT_EQ(ShowNewVersionDialog(checker, nullptr), -1);
    EXPECT_EQ(MessageTexts().back(), kUnableToDownloadNewVersion);
}

TEST_F(VersionWidgets, TreeClicksFollowThePropagationRule) {
    DownloadCategoryList list;
    AddToCategory(list, "A", {1, 0, 1, "a1", -1});
    AddToCategory(list, "A", {1, 1, 1, "a2", -1});
    AddToCategory(list, kHelpFilesName, {0, -1, 1, kHelpFilesName, -1});
    DSelectInstallerComponents dialog(list);
    dialog.show();
    // Reads nodes 0 to 5 as one character each: x for checked, a dot otherwise.
    const auto states = [&] {
        std::string s;
        for (int node = 0; node < 6; ++node)
            s += dialog.Item(node)->checkState(0) == Qt::Checked ? 'x' : '.';
        return s;
    };
    EXPECT_EQ(states(), "..xx.x");
    const struct {
        int node;
        std::string after;
    } clicks[] = {{2, "...xxx"}, {2, "xxxxxx"}, {0, "......"}, {1, ".xxx.."}};
    for (const auto& c : clicks) {
        Qt::CheckState now = dialog.Item(c.node)->checkState(0);
        dialog.Item(c.node)->setCheckState(0, now == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Events are pumped so the dialog's reaction to the state change runs before the pattern
        // is read.
        test::PumpEvents(30);
        EXPECT_EQ(states(), c.after) << c.node;
    }
    // Nothing ticked: the message, and the dialog stays.
    dialog.Item(0)->setCheckState(0, Qt::Checked);
    test::PumpEvents(30);
    dialog.Item(0)->setCheckState(0, Qt::Unchecked);
    test::PumpEvents(30);
    dialog.OnSelect();
    EXPECT_EQ(MessageTexts().back(), kSelectAtLeastOne);
    EXPECT_TRUE(dialog.isVisible());
}

// A 404 leaves the check with nothing newer. The default-built sheet must give the welcome page
// records equal, in order, by name and URL, to a list built afresh from the same configuration.
// The category list must end with the help files.
TEST_F(VersionWidgets, SheetHandsTheOtherPagesRecordsToTheWelcomePage) {
    server_.Route(kInfoPath, {.status = 404});
    ovDGlimroxSDKInstallerSheet sheet;
    auto* welcome = dynamic_cast<ovDInstallWelcomeBase*>(sheet.GetPage(0));
    ASSERT_NE(welcome, nullptr);
    const auto expected =
        BuildCopyRecords(MakeRecordSource(AppFolder(), LoadInstallerConfig(AppFolder())));
    ASSERT_EQ(welcome->m_pManager->Count(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i) {
        const ComponentRecord& record = welcome->m_pManager->Record(i);
        EXPECT_EQ(record.m_strName, expected[i].m_strName) << i;
        EXPECT_EQ(record.m_strURL, expected[i].m_strURL) << i;
        // Status writes of the page's manager go to its hidden text only.
        EXPECT_EQ(record.m_pStatusText, record.m_pNameText);
        EXPECT_EQ(record.m_pProgressText, record.m_pNameText);
    }
    const auto& categories = welcome->CategoryList().categories;
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(categories.back().name, kHelpFilesName);
}

// Only the Things folder belongs to a taken-over record, yet the whole cache goes, including the
// help folder and the loose file. The message names the cache folder.
TEST_F(VersionWidgets, DeleteCopyRemovesDownloadsHelpAndCache) {
    const std::string cache = AppFolder() + "/_VantorixInstallData";
    test::WriteFile(cache + "/Things/thing.bin", "x");
    test::WriteFile(cache + "/_Help/VantorixGlimroxSDK/index.htm", "x");
    test::WriteFile(cache + "/other.txt", "x");
    auto sheet = MakeSheet();
    welcome_->TakeOverRecords(
        {ComponentRecord("Thing", "http://127.0.0.1:1/thing.bin", "thing.bin", "",
                         cache + "/Things", false, false, nullptr, nullptr, nullptr, "Things")});
    welcome_->OnDeleteCopy();
    EXPECT_FALSE(fs::exists(cache));
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back(),
              "Successfully deleted the old downloads.\nFrom directory - " + cache);
}

// Builds one help page with three anchored sections and zips it under the help folder path. It is
// served at HelpPath, and the local zip is removed so the server holds the only copy.
class HelpWindowTest : public VersionWidgets {
  protected:
    HelpWindowTest() {
        const std::string zip = AppFolder() + "/served.zip";
        // Sections of many lines each, and as many after the last one, so
        // that every anchor can scroll to the top whatever the window's size.
        std::string filler = "<p>";
        // 400 lines per filler. One more filler after the last section leaves room for that
        // section to scroll to the top.
        for (int i = 0; i < 400; ++i) {
            filler += "some words of help text<br>";
        }
        filler += "</p>";
        std::string page = "<html><body>";
        for (const char* key : {"Welcome", "Modules", "Extensions"}) {
            page += std::string("<h2><a name=\"Page=") + key + "\"></a>" + key + "</h2>" + filler;
        }
        page += filler;
        test::WriteZip(zip, {{"_Help/VantorixGlimroxSDK/index.htm", page + "</body></html>"}});
        server_.Route(HelpPath(), {.body = test::ReadFile(zip)});
        fs::remove(zip);
    }
    static std::string HelpPath() { return std::string(server_folders::kHelp) + kHelpArchiveName; }
};

TEST_F(HelpWindowTest, FirstRequestPreparesTheFilesLaterOnesOnlyNavigate) {
    server_.Route(kInfoPath, {.status = 404});
    auto sheet = MakeSheet();
    auto* help = sheet->findChild<SheetHelp*>();
    ASSERT_NE(help, nullptr);
    // The first request downloads and unpacks the help and opens the window at the Modules anchor.
    // The archive is removed afterwards, as the checks below show.
    help->ShowHelp("Modules");
    ASSERT_NE(help->Window(), nullptr);
    EXPECT_TRUE(help->Window()->isVisible());
    EXPECT_EQ(help->Window()->windowTitle(), QString(ui::kAppTitle) + " - Help");
    EXPECT_EQ(help->Window()->Browser()->source().fragment(), "Page=Modules");
    // Events are pumped so the browser scrolls to the anchor before the scroll bar is read.
    test::PumpEvents(50);
    const int modulesAt = help->Window()->Browser()->verticalScrollBar()->value();
    EXPECT_GT(modulesAt, 0);
    EXPECT_TRUE(help->Window()->Browser()->toPlainText().contains("Extensions"));
    EXPECT_FALSE(fs::exists(help->Files().ArchivePath()));
    DHTMLHelp* window = help->Window();

    // The second request reuses the same window and scrolls further down to the later section. The
    // server still counts a single download.
    help->ShowHelp("Extensions");
    EXPECT_EQ(help->Window(), window);
    EXPECT_EQ(window->Browser()->source().fragment(), "Page=Extensions");
    test::PumpEvents(50);
    EXPECT_GT(window->Browser()->verticalScrollBar()->value(), modulesAt);
    EXPECT_EQ(server_.RequestCount(HelpPath()), 1);
}

TEST_F(HelpWindowTest, QuitAfterAFailedDownloadLeavesNoWindow) {
    server_.Route(HelpPath(), {.status = 404});
    server_.Route(kInfoPath, {.status = 404});
    // The hook runs on each window the host shows and presses the button named control1150 on the
    // download error options window, the choice this test treats as quitting.
    GuiHost().SetWindowHook([](QWidget* window) {
        if (auto* choices = dynamic_cast<DDownloadErrorHandlingOptionWindow*>(window))
            QTest::mouseClick(choices->findChild<QPushButton*>("control1150"), Qt::LeftButton);
    });
    auto sheet = MakeSheet();
    auto* help = sheet->findChild<SheetHelp*>();
    ASSERT_NE(help, nullptr);
    help->ShowHelp("Welcome");
    // Quitting leaves neither a help window nor a help folder behind.
    EXPECT_EQ(help->Window(), nullptr);
    EXPECT_FALSE(fs::exists(help->Files().HelpFolder()));
}

}  // namespace
}  // namespace vx
