#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/posix/transfer_all.h"

namespace vx::platform {

namespace {

// Write permission as the owner's bit says, also for a user (root) whom the
// system would let write anyway: a read-only file or folder stays so.
bool Writable(const struct stat& info) {
    return (info.st_mode & S_IWUSR) != 0;
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool OutputFile::Create(const std::string& path) {
    if (fd_ >= 0 || path.empty()) {
        return false;
    }
    const std::string native = NativePath(path);
    struct stat info {};
    if (stat(native.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || !Writable(info))) {
        return false;
    }
    struct stat folder {};
    if (stat(ParentOf(native).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        !Writable(folder)) {
        return false;
    }
    fd_ = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool OutputFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) {
        return false;
    }
    return posix::WriteAll(fd_, data, size);
}

bool OutputFile::Close() {
    if (fd_ < 0) {
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
}

bool SetCreationAndWriteTime(const std::string& path, std::int64_t utcSeconds) {
    const std::string native = NativePath(path);
    struct stat info {};
    if (path.empty() || stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !Writable(info)) {
        return false;
    }
    // Linux keeps no creation time; the last-write time is what is read back.
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(utcSeconds);
    return utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
}

}  // namespace vx::platform
