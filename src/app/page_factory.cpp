// The wizard's pages in their order. Each entry is replaced by the page's
// own class as it is written; the placeholders keep the order, titles, keys,
// banner texts and wizard buttons until then.
#include "app/installer_sheet.h"
#include "app/placeholder_page.h"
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

namespace vx {

namespace {

constexpr const char* kSdkName = "Vantorix Glimrox 9.3.0.526 SDK";
constexpr int kBack = ovDGlimroxSDKInstallerSheet::kWizBack;
constexpr int kNext = ovDGlimroxSDKInstallerSheet::kWizNext;

QString WelcomeBody() {
    return QString::fromStdString(FormatPageTitle("Welcome to the %s.")) + "\n\n" +
           QString(
               "This application will help you in installing and managing all the components "
               "associated with the %1 System, on this computer.\n\n"
               "This application will also assist you in quickly getting started with the %1 by\n"
               "=> Providing access to the Vantorix Online Resources\n"
               "=> Installing the required Microsoft Runtime Libraries\n"
               "=> Installing the Vantorix Runtime and the Vantorix Glimrox SDK\n"
               "=> Providing interface to manage the Python Framework\n"
               "=> Providing interface to install the Open Source Libraries - OpenCV, NumPy, "
               "SciPy and more\n"
               "=> Suggesting the optional Vantorix Extensions, Vantorix Modules and Utility "
               "Softwares\n\n\n"
               "The status messages and the information about the possible actions are "
               "displayed in the status area available at the bottom of the wizard pages.")
               .arg(kSdkName);
}

void AddPlaceholder(ovDGlimroxSDKInstallerSheet& sheet, ovDPlaceholderPage::Setup setup) {
    sheet.AddPage(new ovDPlaceholderPage(std::move(setup)));
}

}  // namespace

void AddWizardPages(ovDGlimroxSDKInstallerSheet& sheet) {
    const QString cancel = "Cancel";
    AddPlaceholder(sheet,
                   {FormatPageTitle("%s - Welcome to %s System Management", kSdkName),
                    "Welcome to " + std::string(kSdkName) + " System Management", "Welcome", kNext,
                    cancel, WelcomeBody(), "Please click on the 'Next' button to proceed."});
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
    sheet.AddPage(new ovDInstallSummarySDK(FormatPageTitle("%s - Installation Complete")));
    sheet.AddPage(new ovDInstallModules(FormatPageTitle("%s - Optional Vantorix Modules")));
    sheet.AddPage(new ovDInstallUtilities(FormatPageTitle("%s - Optional Utility Software")));
    sheet.AddPage(
        new ovDInstallCameraDrivers(FormatPageTitle("%s - Optional Vantorix Camera Drivers")));
}

}  // namespace vx
