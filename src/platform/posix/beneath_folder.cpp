/*
 * Opens, creates and removes files and folders only beneath a root folder that is held open as a
 * descriptor. Each relative path is walked one name at a time with openat and O_NOFOLLOW, so no
 * symbolic link below the root is followed. SplitRelativePath turns a relative path into a folder
 * part joined by '/' and a leaf, and it refuses absolute paths, drive-lettered paths and paths
 * containing "..". FolderFd walks the folder part from the root and keeps the last folder it
 * reached open in a one-entry cache. Open must succeed before the other calls can do anything.
 */
#include "platform/beneath_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"

namespace vx::platform {

namespace {

// Both slash kinds count, so a path written with backslashes splits the same way as one written
// with '/'.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The child folder name of parentFd, opened without following a link.
// With create, a missing folder is made and a link in its place is
// replaced by a folder. -1 when it cannot be had (a file is in the way).
int OpenChildFolder(int parentFd, const std::string& name, bool create) {
    // O_NOFOLLOW makes openat fail on a link and O_DIRECTORY makes it fail on anything but a
    // folder, so with create set either failure leads into the repair steps below.
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // Three rounds leave room to remove a link, make the folder and open it, even if another
    // process changes the name in between; after that the call gives up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = openat(parentFd, name.c_str(), flags);
        if (fd >= 0 || !create) {
            return fd;
        }
        struct stat info {};
        // These steps run only when the name exists: a link is unlinked so that mkdirat can take
        // its place, and any other kind of entry ends the call.
        if (fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISLNK(info.st_mode) || unlinkat(parentFd, name.c_str(), 0) != 0) {
                return -1;  // a file (or a link that stays) is in the way
            }
        }
        // EEXIST is accepted because a folder made by someone else meanwhile serves as well, and
        // the next round opens it.
        if (mkdirat(parentFd, name.c_str(), 0777) != 0 && errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

}  // namespace

// Example: "a\./b/c.txt" gives folder "a/b" and leaf "c.txt". Empty and "." parts are dropped, and
// each kept part moves the previous leaf into folder. A leading separator, or ':' as the second
// character, marks the path as not relative.
bool SplitRelativePath(const std::string& relative, std::string* folder, std::string* leaf) {
    folder->clear();
    leaf->clear();
    if (relative.empty() || IsSeparator(relative.front()) ||
        (relative.size() >= 2 && relative[1] == ':')) {
        return false;
    }
    std::size_t start = 0;
    // start may equal size(), so a trailing separator yields one more empty part, which is
    // skipped, and the loop then ends with start one past size().
    while (start <= relative.size()) {
        std::size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) {
            ++end;
        }
        const std::string part = relative.substr(start, end - start);
        // ".." anywhere rejects the whole path, so nothing can climb above the root.
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            if (!leaf->empty()) {
                *folder += folder->empty() ? *leaf : "/" + *leaf;
            }
            *leaf = part;
        }
        start = end + 1;
    }
    // False when only separators and "." parts were given; EnsureFolder treats that case as the
    // root itself.
    return !leaf->empty();
}

BeneathFolder::~BeneathFolder() {
    Close();
}

// Any earlier root is closed first, so a failed Open leaves the object closed rather than still on
// the old root.
bool BeneathFolder::Open(const std::string& root) {
    Close();
    if (root.empty()) {
        return false;
    }
    // Only the root may be reached through a link; every name below it is opened with O_NOFOLLOW.
    rootFd_ = open(NativePath(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd_ < 0) {
        return false;
    }
    root_ = root;
    return true;
}

void BeneathFolder::Close() {
    if (cachedFd_ >= 0) {
        close(cachedFd_);
    }
    cachedFd_ = -1;
    cachedName_.clear();
    swept_.clear();
    if (rootFd_ >= 0) {
        close(rootFd_);
    }
    rootFd_ = -1;
    root_.clear();
}

// The returned descriptor stays owned by the object: it is the root's for an empty folder and the
// cached one otherwise. Callers must not close it, and it stays valid only until FolderFd is
// called for another folder or Close runs.
int BeneathFolder::FolderFd(const std::string& folder, bool create) {
    if (rootFd_ < 0) {
        return -1;
    }
    if (folder.empty()) {
        return rootFd_;
    }
    if (cachedFd_ >= 0 && cachedName_ == folder) {
        return cachedFd_;
    }
    int fd = rootFd_;
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos) {
            end = folder.size();
        }
        const int child = OpenChildFolder(fd, folder.substr(start, end - start), create);
        // errno is saved because close may change it, so the caller still sees why the walk
        // stopped.
        const int error = errno;
        // Each intermediate descriptor is closed once its child is open; the root is never closed
        // here.
        if (fd != rootFd_) {
            close(fd);
        }
        if (child < 0) {
            errno = error;
            return -1;
        }
        fd = child;
        start = end + 1;
    }
    // The cache is replaced only after a complete walk, so a failed walk keeps the previous entry.
    if (cachedFd_ >= 0) {
        close(cachedFd_);
    }
    cachedFd_ = fd;
    cachedName_ = folder;
    return fd;
}

bool BeneathFolder::EnsureFolder(const std::string& relative) {
    std::string folder;
    std::string leaf;
    if (!SplitRelativePath(relative, &folder, &leaf)) {
        // Nothing but separators and "." names the root itself.
        return rootFd_ >= 0 && relative.find("..") == std::string::npos &&
               (relative.empty() || !IsSeparator(relative.front()));
    }
    // The leaf is a folder here as well, so the whole path is walked with create set.
    return FolderFd(folder.empty() ? leaf : folder + "/" + leaf, true) >= 0;
}

bool BeneathFolder::CreateFile(const std::string& relative, PendingFile* file) {
    std::string folder;
    std::string leaf;
    if (!SplitRelativePath(relative, &folder, &leaf)) {
        return false;
    }
    const int fd = FolderFd(folder, true);
    if (fd < 0) {
        return false;
    }
    // A folder is swept of stale pending files only on the first CreateFile into it since Open.
    if (swept_.insert(folder).second) {
        RemoveStalePendingFiles(fd);
    }
    return file->CreateIn(fd, leaf);
}

bool BeneathFolder::RemoveFile(const std::string& relative) {
    std::string folder;
    std::string leaf;
    if (!SplitRelativePath(relative, &folder, &leaf) || rootFd_ < 0) {
        return false;
    }
    // Without create, a missing folder on the way is not made.
    const int fd = FolderFd(folder, false);
    if (fd < 0) {
        // A folder on the way is missing, or is a link: below the root there
        // is no such file (what a link points to is not ours to remove).
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR;
    }
    struct stat info {};
    if (fstatat(fd, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // A missing leaf counts as already removed.
        return errno == ENOENT;
    }
    if (S_ISDIR(info.st_mode)) {
        return false;
    }
    // A file without its owner's write bit gets that bit first, so a read-only file is removed as
    // well; a link's own mode is left alone.
    if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        fchmodat(fd, leaf.c_str(), (info.st_mode & 07777) | S_IWUSR, 0);
    }
    return unlinkat(fd, leaf.c_str(), 0) == 0;
}

}  // namespace vx::platform
