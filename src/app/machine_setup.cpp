#include "app/machine_setup.h"

#include "components/installer_config.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace vx {

void SetUpMachine(const std::string& appFolder) {
    const InstallerConfig config = LoadInstallerConfig(appFolder);
    if (!config.machineRoot.empty() && !platform::PathExists(config.machineRoot)) {
        std::string error;
        const std::string msiexec = appFolder + "/msiexec";
        platform::InitMachine(config.machineRoot,
                              platform::PathExists(msiexec) ? msiexec : std::string(), &error);
    }
    ApplyInstallerConfig(config);
}

}  // namespace vx
