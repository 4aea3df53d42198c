#pragma once
// The download cache of an application folder is written by one process at
// a time: an operation that downloads into it or deletes from it holds its
// lock for as long as it runs. When another process holds it, the user is
// told so and chooses to try again or to give up.
#include <string>

#include "platform/folder_lock.h"

namespace vx {

namespace ui {
class Host;
}

// The folder whose lock guards appFolder's download cache.
std::string DownloadCacheFolder(const std::string& appFolder);

// "Another program is working in the download folder ..." (with the folder).
std::string CacheBusyText(const std::string& appFolder);

class DownloadCacheLock {
  public:
    // Takes the lock, asking the user (Retry, Cancel) for as long as another
    // process holds it. A lock that cannot be taken at all (a folder that
    // cannot be written) is not waited for: the operation then fails or
    // succeeds on its own.
    DownloadCacheLock(ui::Host& host, const std::string& appFolder);
    // False when the user cancelled while another process held the lock.
    bool Granted() const { return granted_; }

  private:
    platform::FolderLock lock_;
    bool granted_ = false;
};

}  // namespace vx
