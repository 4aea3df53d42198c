/*
 * Holds the one application object. The constructor fills the folder and write-test fields and
 * registers the object in g_app, which AfxGetApp returns. The destructor clears g_app only when it
 * still points to this object.
 */
#include "startup/installer_app.h"

#include "startup/app_folder.h"
#include "startup/instance_count.h"
#include "ui/host.h"

namespace vx {

namespace {
// Only the first object constructed is registered; one built while it lives leaves g_app
// unchanged.
CVantorixGlimroxSDKInstallerApp* g_app = nullptr;
}

CVantorixGlimroxSDKInstallerApp* AfxGetApp() {
    return g_app;
}

CVantorixGlimroxSDKInstallerApp::CVantorixGlimroxSDKInstallerApp(ui::Host& host,
                                                                 const std::string& modulePath)
    : host_(host) {
    m_pUpgradeChecker = std::make_unique<UpgradeChecker>();
    if (modulePath.empty()) {
        // m_strAppPath stays empty here, so m_bAppPathWritable ends false.
        host_.MessageBox(kNoAppPathMessage, ui::kAppTitle, ui::Buttons::Ok);
    } else {
        m_strAppPath = AppFolderFromModulePath(modulePath);
    }
    // Without a folder the test would write at the root of the file system.
    m_bAppPathWritable = !m_strAppPath.empty() && TestFolderWritable(m_strAppPath);
    if (g_app == nullptr) {
        g_app = this;
    }
}

CVantorixGlimroxSDKInstallerApp::~CVantorixGlimroxSDKInstallerApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

bool CVantorixGlimroxSDKInstallerApp::RefuseSecondInstance() {
    // The count includes this process, so 1 means it runs alone; 0, from an unreadable process
    // list, also lets the wizard run.
    if (CountRunningInstances() < 2) {
        return false;
    }
    host_.MessageBox(kSecondInstanceMessage, ui::kAppTitle, ui::Buttons::Ok);
    return true;
}

int CVantorixGlimroxSDKInstallerApp::ExitInstance() {
    m_pUpgradeChecker.reset();
    return 0;
}

}  // namespace vx
