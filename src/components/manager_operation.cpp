#include "components/manager_operation.h"

#include "components/download_cache_lock.h"
#include "components/install_manager.h"
#include "ui/host.h"

namespace vx {

int RunManagerOperation(hvInstallManagerBase& manager, const std::function<int()>& operation) {
    int result = 0;
    try {
        // An operation may download into the cache or delete from it.
        const DownloadCacheLock cache(manager.Host(), manager.AppFolder());
        if (cache.Granted()) {
            result = operation();
        }
    } catch (...) {
        manager.Host().MessageBox(kUnexpectedError101, ui::kAppTitle, ui::Buttons::Ok);
        result = 0;
    }
    manager.UpdateStatus();
    return result;
}

}  // namespace vx
