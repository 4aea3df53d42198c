/*
 * Builds the cache folder path and the busy message, and takes the cache's folder lock, repeating
 * a Retry/Cancel box for as long as the lock reports Busy.
 */
#include "components/download_cache_lock.h"

#include "components/install_manager.h"
#include "ui/host.h"

namespace vx {

std::string DownloadCacheFolder(const std::string& appFolder) {
    return appFolder + "/" + kDownloadCacheFolder;
}

std::string CacheBusyText(const std::string& appFolder) {
    return "Another program is working in the download folder\n" + DownloadCacheFolder(appFolder) +
           "\n(another installer or vantorix-sysmgr run on the same application folder).";
}

DownloadCacheLock::DownloadCacheLock(ui::Host& host, const std::string& appFolder) {
    const std::string folder = DownloadCacheFolder(appFolder);
    // Only Busy repeats the loop; any other result ends it and grants the lock, so a lock that
    // can't be taken at all is not waited for.
    while (lock_.TryLock(folder) == platform::FolderLock::Result::Busy) {
        const int answer = host.MessageBox(
            CacheBusyText(appFolder) + "\n\nClick Retry when it has finished, or Cancel.",
            ui::kAppTitle, ui::Buttons::RetryCancel, ui::Icon::Warning);
        if (answer != ui::kIdRetry) {
            // Cancel leaves granted_ false, which callers see through Granted().
            return;
        }
    }
    granted_ = true;
}

}  // namespace vx
