// The prerequisites pages in the sheet: the skip rule, the status page's
// verdict, and the jump buttons landing on the pages of this wizard.
#include <QPushButton>

#include <cstdlib>

#include "app/installer_sheet.h"
#include "machine_states.h"
#include "pages/install_prerequisites.h"
#include "pages/install_prerequisites_status.h"
#include "platform/msi.h"
#include "sheet_fixture.h"
#include "support/http_server.h"

namespace vx::test {
namespace {

// Status-page texts for the two verdicts: all prerequisites present, or something still missing.
constexpr const char* kProceed = "Please click on the 'Next' button to proceed";
constexpr const char* kNotInstalled =
    "Pre-requisites are not installed successfully. Please click on the 'Back' button to try "
    "again";

// Exports the test server's base URL in VANTORIX_MAIN_SERVER for the fixture's lifetime,
// overwriting any existing value. The destructor removes the variable so that later tests do not
// inherit it.
class PrerequisitesNavigationTest : public SheetFixture {
  protected:
    PrerequisitesNavigationTest() { setenv("VANTORIX_MAIN_SERVER", server_.BaseUrl().c_str(), 1); }
    ~PrerequisitesNavigationTest() override { unsetenv("VANTORIX_MAIN_SERVER"); }
    // Members are constructed before the constructor body runs, so BaseUrl is ready when the
    // variable is set.
    TestHttpServer server_;
};

// With every prerequisite registered, Next from resources skips the prerequisites page and lands
// on the status page, which allows Next; Back skips it too. The loop requires each request path to
// contain the catalog name, so any installer download would fail the test.
TEST_F(PrerequisitesNavigationTest, AllInstalledPassesOverThePrerequisitesPage) {
    InstallPrerequisites();
    Activate(kResources);
    Sheet().NextButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
    auto& status = PageAt<ovDInstallPreRequisitesStatus>(kPrerequisitesStatus);
    EXPECT_EQ(status.MessageText(), kProceed);
    EXPECT_TRUE(Sheet().NextButton()->isEnabled());
    EXPECT_EQ(Sheet().CancelButton()->text(), "Cancel");
    // Back passes over it as well.
    Sheet().BackButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kResources);
    // Nothing was installed: the only request is the resources page's catalog.
    for (const auto& request : server_.Requests()) {
        EXPECT_NE(request.path.find("526resorces.ini.txt"), std::string::npos) << request.path;
    }
}

// One product is removed, so exactly one prerequisite is missing and its installer is absent from
// the server. That installer is requested once, its row ends Failed, and the status page refuses
// Next but allows Back. After the prerequisites are re-registered, re-activating the status page
// turns the verdict to proceed.
TEST_F(PrerequisitesNavigationTest, FailedInstallGoesOnToTheStatusPageWhichRefusesNext) {
    InstallPrerequisites();
    // VC++ 2008 missing; its installer is not on the server.
    ASSERT_TRUE(platform::MsiRemoveProduct("{9A25302D-30C0-39D9-BD6F-21E6EC160475}"));
    Activate(kResources);
    Sheet().NextButton()->click();
    ASSERT_EQ(Sheet().GetActiveIndex(), kPrerequisites);
    auto& page = PageAt<ovDInstallPreRequisites>(kPrerequisites);
    EXPECT_EQ(page.MessageText(),
              "Please click on the 'Next' button to install the Vantorix pre-requisite "
              "components");
    EXPECT_EQ(page.Row(1).status, "Not Installed");
    // Uninstall is enabled only on an installed row: row 1 is missing and row 0 is present.
    EXPECT_FALSE(page.UninstallButton(1)->isEnabled());
    EXPECT_TRUE(page.UninstallButton(0)->isEnabled());

    Sheet().NextButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
    auto& status = PageAt<ovDInstallPreRequisitesStatus>(kPrerequisitesStatus);
    EXPECT_EQ(page.Row(0).progress, "Ok");
    EXPECT_EQ(page.Row(2).progress, "Pending");
    EXPECT_EQ(status.Row(1).status, "Not Installed");
    EXPECT_EQ(status.MessageText(), kNotInstalled);
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    EXPECT_TRUE(Sheet().BackButton()->isEnabled());
    EXPECT_EQ(page.Row(1).progress, "Failed");
    EXPECT_EQ(
        server_.RequestCount("/vantorix/files/VantorixPreRequisites/vc2008sp1 - redist_x86.exe"),
        1);

    // Back returns to the prerequisites page; once the runtime is there the
    // next visit of the status page lets the wizard go on.
    Sheet().BackButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisites);
    InstallPrerequisites();
    Activate(kPrerequisitesStatus);
    EXPECT_EQ(status.MessageText(), kProceed);
    EXPECT_TRUE(Sheet().NextButton()->isEnabled());
}

// Next from core components reaches extensions. On the camera-drivers page Next is disabled and
// Cancel reads Finish. The extensions jump button selects its page and sets the matching window
// title.
TEST_F(PrerequisitesNavigationTest, JumpButtonsAndNextFromCoreComponents) {
    InstallRuntime();
    Activate(kCoreComponents);
    Sheet().NextButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kExtensions);
    Sheet().BackButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kCoreComponents);
    Activate(kCameraDrivers);
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    Sheet().ExtensionsButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kExtensions);
    EXPECT_EQ(Sheet().windowTitle(),
              "Vantorix Glimrox SDK 9.3.0.526 Installer - Recommended Vantorix Extensions");
}

}  // namespace
}  // namespace vx::test
