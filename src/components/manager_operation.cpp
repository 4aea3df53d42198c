#include "components/manager_operation.h"

#include "components/install_manager.h"
#include "ui/host.h"

namespace vx {

int RunManagerOperation(hvInstallManagerBase& manager, const std::function<int()>& operation) {
    int result = 0;
    try {
        result = operation();
    } catch (...) {
        manager.Host().MessageBox(kUnexpectedError101, ui::kAppTitle, ui::Buttons::Ok);
        result = 0;
    }
    manager.UpdateStatus();
    return result;
}

}  // namespace vx
