// The wizard's pages in their order.
#include "app/installer_sheet.h"
#include "pages/install_camera_drivers.h"
#include "pages/install_core_components.h"
#include "pages/install_extensions.h"
#include "pages/install_modules.h"
#include "pages/install_prerequisites.h"
#include "pages/install_prerequisites_status.h"
#include "pages/install_release_notes.h"
#include "pages/install_resources.h"
#include "pages/install_summary_sdk.h"
#include "pages/install_tutorials.h"
#include "pages/install_utilities.h"
#include "pages/install_welcome.h"

namespace vx {

namespace {

// Passed explicitly only with the welcome page's title; the other titles give FormatPageTitle
// their format string alone.
constexpr const char* kSdkName = "Vantorix Glimrox 9.3.0.526 SDK";

}  // namespace

// Twelve pages, each allocated with new and handed to the sheet. The AddPage calls run in the same
// sequence that Back and Next step through.
void AddWizardPages(ovDGlimroxSDKInstallerSheet& sheet) {
    sheet.AddPage(new ovDInstallWelcomeBase(
        FormatPageTitle("%s - Welcome to %s System Management", kSdkName)));
    sheet.AddPage(new ovDInstallReleaseNotes(FormatPageTitle("%s - Readme Notes")));
    sheet.AddPage(
        new ovDInstallVantorixResourcesDynamic(FormatPageTitle("%s - Vantorix Vision Resources")));
    sheet.AddPage(new ovDInstallPreRequisites(FormatPageTitle("%s - Prerequisite Installation")));
    sheet.AddPage(new ovDInstallPreRequisitesStatus(
        FormatPageTitle("%s - Prerequisite Installation Status")));
    sheet.AddPage(
        new ovDInstallCoreComponents(FormatPageTitle("%s - Core Component Installation")));
    sheet.AddPage(
        new ovDInstallExtensions(FormatPageTitle("%s - Recommended Vantorix Extensions")));
    sheet.AddPage(new ovDInstallTutorials(FormatPageTitle("%s - Vantorix Vision Tutorials")));
    // The summary page is added before the three optional pages (modules, utilities, camera
    // drivers). In page order they therefore come after "Installation Complete".
    sheet.AddPage(new ovDInstallSummarySDK(FormatPageTitle("%s - Installation Complete")));
    sheet.AddPage(new ovDInstallModules(FormatPageTitle("%s - Optional Vantorix Modules")));
    sheet.AddPage(new ovDInstallUtilities(FormatPageTitle("%s - Optional Utility Software")));
    sheet.AddPage(
        new ovDInstallCameraDrivers(FormatPageTitle("%s - Optional Vantorix Camera Drivers")));
}

}  // namespace vx
