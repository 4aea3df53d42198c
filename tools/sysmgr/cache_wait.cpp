/*
 * Takes the download cache's folder lock, polling every 200 ms while another process holds it, and
 * tells the user on standard error once when the wait starts and once when it ends.
 */
#include "cache_wait.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "components/download_cache_lock.h"

namespace vx::sysmgr {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(200);

}  // namespace

bool LockDownloadCache(const std::string& appFolder, bool wait, platform::FolderLock* lock) {
    const std::string folder = DownloadCacheFolder(appFolder);
    bool told = false;
    // Only Busy loops; any other result returns true.
    while (lock->TryLock(folder) == platform::FolderLock::Result::Busy) {
        if (!wait) {
            std::cerr << CacheBusyText(appFolder) << "\nNot waiting for it (--no-wait)."
                      << std::endl;
            return false;
        }
        if (!told) {
            std::cerr << CacheBusyText(appFolder)
                      << "\nWaiting until it has finished (Ctrl+C stops)..." << std::endl;
            told = true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (told) {
        std::cerr << "The download folder is free; continuing." << std::endl;
    }
    return true;
}

}  // namespace vx::sysmgr
