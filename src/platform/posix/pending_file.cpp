/*
 * Writes a file under a hidden temporary name in the destination folder and puts it in place only
 * by renaming it over the final name in Commit, so the final name never holds a partly written
 * file. Create or CreateIn pick the temporary and its permissions, Write or MapForWriting fill it,
 * and Commit closes and renames it, while Discard and the destructor remove it. Reset is the
 * shared cleanup that unlinks any temporary still named and closes the folder descriptor when
 * Create opened it.
 */
#include "platform/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paths.h"
#include "platform/posix/transfer_all.h"

namespace vx::platform {

namespace {

constexpr const char* kTemporaryPrefix = ".~vx";
constexpr const char* kTemporarySuffix = ".part";

// The process that wrote a temporary name; 0 when the name is not one.
pid_t WriterOf(const std::string& name) {
    const std::size_t prefix = std::strlen(kTemporaryPrefix);
    const std::size_t suffix = std::strlen(kTemporarySuffix);
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kTemporaryPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0) {
        return 0;
    }
    char* end = nullptr;
    // The process id is read in hex from just after the prefix and must end at the dash
    // TemporaryName writes: ".~vx1a2b-3.part" yields 0x1a2b, and a name made of only prefix and
    // suffix is refused by the length test above.
    const unsigned long pid = std::strtoul(name.c_str() + prefix, &end, 16);
    return (end != nullptr && *end == '-' && pid > 0 && pid < 0x400000) ? static_cast<pid_t>(pid)
                                                                        : 0;
}

// A temporary name that no other writer in this or another process picks:
// hidden, short whatever the final name, and never taken for a product file.
std::string TemporaryName() {
    // The counter keeps two writers in one process apart: pid 0x1a2b with counter 3 gives
    // ".~vx1a2b-3.part".
    static std::atomic<unsigned> counter{0};
    char name[48];
    std::snprintf(name, sizeof name, "%s%lx-%x%s", kTemporaryPrefix,
                  static_cast<unsigned long>(getpid()), counter.fetch_add(1), kTemporarySuffix);
    return name;
}

}  // namespace

void RemoveStalePendingFiles(int folderFd) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // used and the caller's folderFd stays open.
    const int fd = dup(folderFd);
    if (fd < 0) {
        return;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    // Names are collected first and unlinked only after the directory stream is closed, so the
    // readdir loop never sees its own removals.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        // This process's own temporaries are skipped, and only ESRCH from the signal-0 probe
        // counts as gone; EPERM means the process exists under another user.
        const pid_t writer = WriterOf(entry->d_name);
        // A writer that no longer runs: its file can never be completed.
        if (writer != 0 && writer != getpid() && kill(writer, 0) != 0 && errno == ESRCH) {
            stale.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    for (const auto& name : stale) {
        struct stat info {};
        // Only a regular file is unlinked, checked without following links, so a directory or link
        // with such a name is left alone.
        if (fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            unlinkat(folderFd, name.c_str(), 0);
        }
    }
}

PendingFile::~PendingFile() {
    Discard();
}

bool PendingFile::Create(const std::string& path) {
    if (fd_ >= 0 || path.empty()) {
        return false;
    }
    std::string native = NativePath(path);
    // Split at the last slash: "a" gives folder "." and name "a", "/a" gives "/" and "a", "d/a"
    // gives "d" and "a".
    const auto slash = native.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return false;
    }
    if (!CreateIn(folderFd, name)) {
        close(folderFd);
        return false;
    }
    // Set after CreateIn, which clears it, so Reset closes the folder descriptor opened here.
    ownsFolder_ = true;
    return true;
}

bool PendingFile::CreateIn(int folderFd, const std::string& name) {
    if (fd_ >= 0 || folderFd < 0 || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos) {
        return false;
    }
    // Write permission as the owner's bit says, also for a user (root) whom
    // the system would let write anyway: a read-only file or folder stays so.
    struct stat folder {};
    if (fstat(folderFd, &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        (folder.st_mode & S_IWUSR) == 0) {
        return false;
    }
    bool keepMode = false;
    mode_t mode = 0644;
    struct stat existing {};
    // Links are not followed: a link under the name keeps the default mode and is itself replaced
    // at Commit.
    if (fstatat(folderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return false;
        }
        if (S_ISREG(existing.st_mode)) {
            if ((existing.st_mode & S_IWUSR) == 0) {
                return false;
            }
            mode = existing.st_mode & 07777;  // a replaced file keeps its permissions
            keepMode = true;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TemporaryName();
        const int fd =
            openat(folderFd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   keepMode ? 0600 : 0644);
        if (fd >= 0) {
            if (keepMode) {
                fchmod(fd, mode);
            }
            fd_ = fd;
            folderFd_ = folderFd;
            ownsFolder_ = false;
            name_ = name;
            temp_ = std::move(temp);
            return true;
        }
        // Only a name clash tries again, with the next counter value; any other error, or 100
        // clashes, fails.
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool PendingFile::Write(const void* data, std::size_t size) {
    return fd_ >= 0 && posix::WriteAll(fd_, data, size);
}

unsigned char* PendingFile::MapForWriting(std::uint64_t size) {
    // The file is first sized to the mapping, since a shared mapping cannot store past the end of
    // the file; only one mapping exists at a time.
    if (fd_ < 0 || map_ != nullptr || size == 0 || size > SIZE_MAX ||
        ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        return nullptr;
    }
    // Populated at once: one call instead of a page fault per page.
    void* map = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_POPULATE, fd_, 0);
    if (map == MAP_FAILED) {
        return nullptr;
    }
    map_ = map;
    mapSize_ = static_cast<std::size_t>(size);
    return static_cast<unsigned char*>(map);
}

void PendingFile::Unmap() {
    if (map_ != nullptr) {
        munmap(map_, mapSize_);
        map_ = nullptr;
        mapSize_ = 0;
    }
}

bool PendingFile::SetPermissions(std::uint32_t mode) {
    return fd_ >= 0 && fchmod(fd_, static_cast<mode_t>(mode & 07777)) == 0;
}

bool PendingFile::SetWriteTime(std::int64_t utcSeconds) {
    if (fd_ < 0) {
        return false;
    }
    Unmap();  // writes through the mapping would touch the time again
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    // The access time is left as it is; the modification time becomes the given whole seconds with
    // zero nanoseconds.
    times[1].tv_sec = static_cast<time_t>(utcSeconds);
    return futimens(fd_, times) == 0;
}

bool PendingFile::Commit() {
    if (fd_ < 0) {
        return false;
    }
    Unmap();
    const int fd = fd_;
    // fd_ is cleared before closing so that Reset and a later Discard never close it twice.
    fd_ = -1;
    bool ok = close(fd) == 0;
    // rename replaces a link under the name itself, never its target.
    ok = ok && renameat(folderFd_, temp_.c_str(), folderFd_, name_.c_str()) == 0;
    // Only a renamed temporary is forgotten; after a failure temp_ stays set and Reset unlinks it.
    if (ok) {
        temp_.clear();
    }
    Reset();
    return ok;
}

void PendingFile::Discard() {
    Unmap();
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    Reset();
}

void PendingFile::Reset() {
    if (!temp_.empty() && folderFd_ >= 0) {
        unlinkat(folderFd_, temp_.c_str(), 0);
    }
    temp_.clear();
    name_.clear();
    if (ownsFolder_ && folderFd_ >= 0) {
        close(folderFd_);
    }
    folderFd_ = -1;
    ownsFolder_ = false;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    PendingFile file;
    return file.Create(path) && file.Write(text.data(), text.size()) && file.Commit();
}

}  // namespace vx::platform
