#pragma once
// An exclusive lock that processes take on a shared folder (the download
// cache of an application folder): a lock file beside the folder, locked
// for as long as the FolderLock holds it and released when the process
// ends in any way. Locks of one process nest: a second FolderLock on the
// same folder in the same process is granted at once.
#include <string>

namespace vx::platform {

class FolderLock {
  public:
    enum class Result {
        Locked,  // held by this object now
        Busy,    // another process holds it
        Failed,  // the lock file cannot be created or locked (*error says why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries once, without waiting. The lock file is folder + ".lock".
    Result TryLock(const std::string& folder, std::string* error = nullptr);
    bool Held() const { return !key_.empty(); }
    void Unlock();

  private:
    std::string key_;
};

}  // namespace vx::platform
