// The utilities and camera drivers pages: the status warning on every entry,
// the camera driver's runtime check, and the download buttons that need a
// writable application folder.
#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/page_rules.h"
#include "machine_states.h"
#include "pages/component_page.h"
#include "pages/install_camera_drivers.h"
#include "pages/install_utilities.h"
#include "sheet_fixture.h"
#include "support/temp_machine.h"

namespace vx::test {
namespace {

using UtilitiesPageTest = SheetFixture;

TEST_F(UtilitiesPageTest, VersionMismatchWarnsOnEveryEntry) {
    AddUninstallEntry("TightVNC", "TightVNC", "2.0.4.0");
    auto& page = PageAt<ovDInstallUtilities>(kUtilities);
    Activate(kUtilities);
    EXPECT_EQ(page.Row(ovDInstallUtilities::kTightVnc).status, "Version Mismatch");
    EXPECT_TRUE(page.InstallButton(ovDInstallUtilities::kTightVnc)->isEnabled());
    EXPECT_TRUE(page.UninstallButton(ovDInstallUtilities::kTightVnc)->isEnabled());
    Activate(kUtilities);
    const std::string warning =
        "Warning: Incorrect version is currently installed for one or more components.\nPlease "
        "click on the 'Install' button to install the required version.";
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{warning, warning}));
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    EXPECT_EQ(page.MessageText(),
              "Please click on the 'Next' button to install the optional Vantorix Camera "
              "Drivers.\nOr click on the 'Finish' button to complete the installation.");
}

// An archive already in the cache must not bypass the runtime check. The click only shows the
// runtime message, and the row keeps an empty progress and Not Installed.
TEST_F(UtilitiesPageTest, CameraDriverNeedsTheRuntimeEvenWithTheArchiveInTheCache) {
    WriteFile(AppFolder() + "/_VantorixInstallData/CameraDrivers/SMCameraClient-1.0.0.5.zip",
              "cached archive");
    auto& page = PageAt<ovDInstallCameraDrivers>(kCameraDrivers);
    Activate(kCameraDrivers);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    EXPECT_TRUE(Sheet().BackButton()->isEnabled());
    EXPECT_EQ(page.MessageText(), "Please click on the 'Finish' button to exit.");
    page.InstallButton()->click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kRuntimeRequiredMessage});
    EXPECT_EQ(page.Row(0).progress, "");
    EXPECT_EQ(page.Row(0).status, "Not Installed");
}

TEST_F(UtilitiesPageTest, DownloadButtonsNeedAWritableApplicationFolder) {
    const int pages[] = {kPrerequisites, kPrerequisitesStatus, kCoreComponents, kExtensions,
                         kModules,       kUtilities,           kCameraDrivers};
    // Seven component pages are entered under both states, writable first, so the same pages are
    // entered again after the flag flips. The download button must exist in both states and be
    // hidden only when read-only.
    for (bool writable : {true, false}) {
        // The flag is changed between entries, and the checks show each entry follows its current
        // value.
        App().m_bAppPathWritable = writable;
        for (int index : pages) {
            SCOPED_TRACE(std::to_string(index) + (writable ? " writable" : " read-only"));
            auto& page = PageAt<ComponentPage>(index);
            Activate(index);
            ASSERT_NE(page.DownloadButton(), nullptr);
            EXPECT_EQ(page.DownloadButton()->isHidden(), !writable);
        }
    }
}

}  // namespace
}  // namespace vx::test
