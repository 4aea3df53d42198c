/*
 * Each rule compares a status text against one constant, so any other text, such as a version
 * mismatch, enables both buttons. The group rules stop at the first enabling row and give false
 * for an empty list.
 */
#include "pages/button_states.h"

#include "components/install_texts.h"

namespace vx {

bool CanInstall(const std::string& status) {
    return status != InstallStatus::kInstalled;
}

bool CanUninstall(const std::string& status) {
    return status != InstallStatus::kNotInstalled;
}

bool CanInstallGroup(std::initializer_list<const std::string*> statuses) {
    for (const std::string* status : statuses) {
        if (CanInstall(*status)) {
            return true;
        }
    }
    return false;
}

bool CanUninstallGroup(std::initializer_list<const std::string*> statuses) {
    for (const std::string* status : statuses) {
        if (CanUninstall(*status)) {
            return true;
        }
    }
    return false;
}

}  // namespace vx
