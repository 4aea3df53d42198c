#include "app/installer_main.h"

#include <QApplication>

#include "app/app_style.h"
#include "app/first_paint_exit.h"
#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/machine_setup.h"
#include "app/qt_host.h"
#include "app/termination_signals.h"
#include "engine/run_log.h"
#include "platform/process.h"
#include "startup/app_folder.h"
#include "startup/installer_app.h"

namespace vx {

int RunInstaller(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ApplyAppStyle(qapp);
    TerminationSignals terminationSignals;

    const std::string modulePath = platform::GetModuleFileName();
    std::string machineProblem;
    const bool machineReadable = SetUpMachine(
        modulePath.empty() ? std::string() : AppFolderFromModulePath(modulePath), &machineProblem);

    // Every run leaves its log in the user's state folder.
    const ProcessRunLogScope logScope;
    ProcessRunLog().OpenNew(DefaultRunLogFolder(), "wizard");
    LogRun("Application folder: " + AppFolderFromModulePath(modulePath));

    CVantorixGlimroxSDKInstallerApp app(GuiHost(), modulePath);
    if (!app.RefuseSecondInstance()) {
        if (!machineReadable) {
            // Without the machine's database every component would read as
            // absent; nothing is shown or installed on that.
            GuiHost().MessageBox(machineProblem, ui::kAppTitle, ui::Buttons::Ok, ui::Icon::Error);
            app.ExitInstance();
            return 1;
        }
        ovDGlimroxSDKInstallerSheet sheet;
        ExitAfterFirstPaintWhenAsked(&sheet);
        sheet.exec();
    }
    return app.ExitInstance();
}

}  // namespace vx
