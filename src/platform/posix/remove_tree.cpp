/*
 * Deletes a directory tree on POSIX without following symbolic links. RemoveTreeNoFollow checks
 * the top path with lstat and passes a directory descriptor opened with O_NOFOLLOW to EmptyFolder.
 * EmptyFolder recurses through openat descriptors relative to each parent, so every step works on
 * an already opened directory instead of resolving a path again.
 */
#include "platform/posix/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/paths.h"

namespace vx::platform::posix {

namespace {

// Deeper folders are closed without being visited, and the whole call then returns false.
constexpr int kMaxDepth = 512;

// Empties the folder open as dirFd (which this call owns and closes).
bool EmptyFolder(int dirFd, int depth) {
    if (depth > kMaxDepth) {
        close(dirFd);
        return false;
    }
    DIR* dir = fdopendir(dirFd);
    if (dir == nullptr) {
        close(dirFd);
        return true;
    }
    // All names are collected before anything is removed, so removals do not disturb the readdir
    // stream.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    bool ok = true;
    // The DIR now owns dirFd; fd is that same descriptor, used by the *at calls and closed by
    // closedir.
    const int fd = dirfd(dir);
    for (const std::string& name : names) {
        struct stat info {};
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
            const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0 && !EmptyFolder(child, depth + 1)) {
                ok = false;
            }
            // Removed whether or not emptying it succeeded; a folder that is still not empty
            // simply stays.
            unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            // Sets the owner-write bit and keeps the other mode bits. Links are skipped because
            // fchmodat with flag 0 would change the file the link points to.
            if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
                fchmodat(fd, name.c_str(), (info.st_mode & 07777) | S_IWUSR, 0);
            }
            // If the entry became a folder after fstatat, the plain unlink fails and a folder
            // removal is tried instead.
            if (unlinkat(fd, name.c_str(), 0) != 0) {
                unlinkat(fd, name.c_str(), AT_REMOVEDIR);
            }
        }
    }
    closedir(dir);
    return ok;
}

}  // namespace

bool RemoveTreeNoFollow(const std::string& path) {
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    struct stat info {};
    if (lstat(native.c_str(), &info) != 0) {
        return true;  // already gone
    }
    if (!S_ISDIR(info.st_mode)) {
        if (S_ISLNK(info.st_mode)) {
            unlink(native.c_str());  // the link, not what it points to
        }
        return true;
    }
    // If the open fails, for example because the folder was replaced by a link after lstat, rmdir
    // still removes the folder when it is empty.
    const int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    const bool ok = fd < 0 || EmptyFolder(fd, 0);
    rmdir(native.c_str());
    return ok;
}

}  // namespace vx::platform::posix
