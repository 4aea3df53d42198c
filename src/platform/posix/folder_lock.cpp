#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace vx::platform {

namespace {

// The lock files this process holds, with how many FolderLocks share each.
struct HeldFile {
    int fd = -1;
    int count = 0;
};

std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, HeldFile>& HeldFiles() {
    static std::map<std::string, HeldFile> files;
    return files;
}

}  // namespace

FolderLock::~FolderLock() {
    Unlock();
}

FolderLock::Result FolderLock::TryLock(const std::string& folder, std::string* error) {
    Unlock();
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    path += ".lock";
    std::lock_guard<std::mutex> guard(HeldMutex());
    auto& files = HeldFiles();
    if (const auto found = files.find(path); found != files.end()) {
        ++found->second.count;
        key_ = path;
        return Result::Locked;
    }
    // Not inherited by the programs this process starts: the lock ends with
    // this process.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error != nullptr) {
            *error = "cannot open " + path + ": " + std::strerror(errno);
        }
        return Result::Failed;
    }
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int code = errno;
        close(fd);
        if (code == EWOULDBLOCK) {
            return Result::Busy;
        }
        if (error != nullptr) {
            *error = "cannot lock " + path + ": " + std::strerror(code);
        }
        return Result::Failed;
    }
    files[path] = {fd, 1};
    key_ = path;
    return Result::Locked;
}

void FolderLock::Unlock() {
    if (key_.empty()) {
        return;
    }
    std::lock_guard<std::mutex> guard(HeldMutex());
    auto& files = HeldFiles();
    if (const auto found = files.find(key_); found != files.end() && --found->second.count == 0) {
        // The file stays: removing it could let a waiting process lock a
        // file that a third one is about to replace.
        close(found->second.fd);
        files.erase(found);
    }
    key_.clear();
}

}  // namespace vx::platform
