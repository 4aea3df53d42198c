/*
 * Loads the installer configuration from the application folder, creates the configured machine
 * root when it does not exist yet, applies the configuration, and then checks that the machine's
 * store can be read. Only an Unreadable store ends setup with false; every other state counts as
 * success.
 */
#include "app/machine_setup.h"

#include "components/installer_config.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace vx {

bool SetUpMachine(const std::string& appFolder, std::string* problem) {
    const InstallerConfig config = LoadInstallerConfig(appFolder);
    if (!config.machineRoot.empty() && !platform::PathExists(config.machineRoot)) {
        std::string error;
        // The msiexec beside the installer is passed only when that file exists; otherwise
        // InitMachine gets an empty path.
        const std::string msiexec = appFolder + "/msiexec";
        platform::InitMachine(config.machineRoot,
                              platform::PathExists(msiexec) ? msiexec : std::string(), &error);
    }
    // Applied whether or not the machine root had to be created.
    ApplyInstallerConfig(config);
    std::string error;
    if (platform::CheckMachineStore(&error) == platform::MachineStoreState::Unreadable) {
        *problem = "Error: Unable to read the registry and installer database of this computer (" +
                   error + ").\nThe installed components cannot be determined. Please repair or " +
                   "choose the machine in installer.ini and try again.";
        return false;
    }
    return true;
}

}  // namespace vx
