// Gallery pictures of the version management: the welcome page with the
// new-version link and the installer versions, the new-version dialog, the
// selection tree and the help window, under build/gallery/.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cstdlib>

#include "app/gui_host.h"
#include "app/help_window.h"
#include "app/installer_sheet.h"
#include "app/qt_host.h"
#include "components/install_manager.h"
#include "components/installer_config.h"
#include "controls/new_version_dialog.h"
#include "controls/new_version_link.h"
#include "controls/select_components_dialog.h"
#include "framed_window.h"
#include "gui_fixture.h"
#include "pages/install_welcome.h"
#include "support/http_server.h"
#include "version_stamp.h"
#include "versions/category_list.h"
#include "versions/copy_records.h"
#include "versions/installer_library.h"

namespace vx {
namespace {

// The framed window, saved as name.png.
void Save(QWidget& window, const std::string& name) {
    // The window is drawn with its frame, and the gallery folder is created first so the save has
    // somewhere to write. Reading the file back with a width over 100 shows a real picture was
    // stored.
    const QImage image = test::FramedWindow(window);
    QDir().mkpath(VX_GALLERY_DIR);
    const QString path = QString(VX_GALLERY_DIR) + "/" + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GT(QImage(path).width(), 100);
}

class VersionsGallery : public test::GuiFixture {
  protected:
    // The main-server variable sends the upgrade check to the local test server. no_proxy keeps
    // loopback requests away from any proxy set in the environment. Only the first variable is
    // unset afterwards.
    VersionsGallery() {
        setenv("VANTORIX_MAIN_SERVER", server_.BaseUrl().c_str(), 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
    }
    ~VersionsGallery() override { unsetenv("VANTORIX_MAIN_SERVER"); }
    // Creates the target folder, then writes a copy of the stub stamped with the given version and
    // build, so it is read as an installer of that version.
    void Stamp(const std::string& path, const char* version, const char* build) {
        QDir().mkpath(QString::fromStdString(FolderOf(path)));
        demo::WriteStampedCopy(test::BinDir() + "/vxinstallerstub", path, version, build,
                               "Vantorix Version Manager");
    }
    test::TestHttpServer server_;
};

TEST_F(VersionsGallery, WelcomePageWithTheLinkAndTheVersions) {
    server_.Route(
        "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/"
        "526UpgradeInfoGlimroxSDK.ini.txt",
        {.body = "[Version Upgrade Info]\nLatestVersionName=Vantorix Glimrox SDK 9.3.0.540 "
                 "Installer\nLatestVersionNumber=9.3.0.540\nReleaseNotesFileName=n.rtf\n"
                 "ReleaseNotesFilePath=" +
                 server_.Url("/notes/") + "\n"});
    server_.Route("/notes/n.rtf", {.body = "{\\rtf1 Notes}"});
    const std::string own = AppFolder() + "/" + kOwnInstallerFileName;
    Stamp(own, "9.3.0.526", "120825");
    Stamp(
        InstallerLibraryFolder(AppFolder()) + "/VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe",
        "9.3.0.540", "121015");
    ovDInstallWelcomeBase* welcome = nullptr;
    // The sheet's callback builds only the welcome page and keeps a pointer to it for the checks.
    // m_strOwnPath is set before AddPage so the page knows which file is its own installer.
    ovDGlimroxSDKInstallerSheet sheet([&](ovDGlimroxSDKInstallerSheet& s) {
        welcome = new ovDInstallWelcomeBase(FormatPageTitle("%s - Welcome to %s System Management",
                                                            "Vantorix Glimrox 9.3.0.526 SDK"));
        welcome->m_strOwnPath = own;
        s.AddPage(welcome);
    });
    sheet.show();
    // The link appears only after the background check answers, so QTRY polls for up to 5 seconds
    // before the picture is taken.
    QTRY_VERIFY_WITH_TIMEOUT(welcome->NewVersionLink()->isVisible(), 5000);
    EXPECT_EQ(welcome->InstallerVersions()->count(), 2);
    EXPECT_EQ(welcome->CurrentInstallerText(), "9.3.0.526 (120825)");
    Save(sheet, "welcome_page");
}

TEST_F(VersionsGallery, NewVersionDialog) {
    const std::string notes = AppFolder() + "/notes.rtf";
    test::WriteFile(notes,
                    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28{\\b Vantorix Glimrox SDK "
                    "9.3.0.540 Installer}\\par\\fs20 A newer installer of the Vantorix 9.3 "
                    "release.\\par{\\b Changes}\\par\\bullet  Downloads resume the progress "
                    "display after a slow server.\\par}");
    DNewVersionAvailable dialog(notes, "Vantorix Glimrox SDK 9.3.0.526 Installer",
                                "Vantorix Glimrox SDK 9.3.0.540 Installer");
    dialog.show();
    Save(dialog, "new_version_dialog");
}

TEST_F(VersionsGallery, SelectionTree) {
    // Records from the application folder's configuration go into a manager, and the category list
    // is built from that manager. The dialog shows this list, and its first category must have
    // more than five children.
    const RecordSource source = MakeRecordSource(AppFolder(), LoadInstallerConfig(AppFolder()));
    hvInstallManagerBase manager(GuiHost(), AppFolder());
    manager.SetComponents(BuildCopyRecords(source));
    DownloadCategoryList list;
    BuildCategoryList(list, manager);
    DSelectInstallerComponents dialog(list);
    dialog.show();
    EXPECT_GT(dialog.Tree()->topLevelItem(0)->childCount(), 5);
    Save(dialog, "select_installer_components");
}

TEST_F(VersionsGallery, HelpWindow) {
    const std::string page = AppFolder() + "/help/index.htm";
    test::WriteFile(page,
                    "<html><body><h1>Vantorix Glimrox SDK 9.3.0.526 Installer</h1><ul>"
                    "<li><a href=\"#Page=Welcome\">Welcome</a></li>"
                    "<li><a href=\"#Page=Modules\">Optional Vantorix Modules</a></li></ul>"
                    "<h2><a name=\"Page=Welcome\"></a>Welcome</h2><p>The start page.</p>"
                    "<h2><a name=\"Page=Modules\"></a>Optional Vantorix Modules</h2>"
                    "<p>The IPP module and the Bionic API files.</p></body></html>");
    DHTMLHelp window;
    // Navigating with the Page=Welcome fragment still loads the whole page: the check finds
    // Bionic, which only the Modules section contains.
    window.Navigate(page + "#Page=Welcome");
    window.show();
    EXPECT_TRUE(window.Browser()->toPlainText().contains("Bionic"));
    Save(window, "help_window");
}

}  // namespace
}  // namespace vx
