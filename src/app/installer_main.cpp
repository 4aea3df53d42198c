#include "app/installer_main.h"

#include <QApplication>

#include "app/app_style.h"
#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/machine_setup.h"
#include "app/qt_host.h"
#include "app/termination_signals.h"
#include "platform/process.h"
#include "startup/app_folder.h"
#include "startup/installer_app.h"

namespace vx {

int RunInstaller(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ApplyAppStyle(qapp);
    TerminationSignals terminationSignals;

    const std::string modulePath = platform::GetModuleFileName();
    SetUpMachine(modulePath.empty() ? std::string() : AppFolderFromModulePath(modulePath));

    CVantorixGlimroxSDKInstallerApp app(GuiHost(), modulePath);
    if (!app.RefuseSecondInstance()) {
        ovDGlimroxSDKInstallerSheet sheet;
        sheet.exec();
    }
    return app.ExitInstance();
}

}  // namespace vx
