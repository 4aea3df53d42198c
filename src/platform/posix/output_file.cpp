#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/paths.h"

namespace vx::platform {

OutputFile::~OutputFile() {
    Close();
}

bool OutputFile::Create(const std::string& path) {
    Close();
    const std::string native = NativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || IsReadOnly(path))) {
        return false;
    }
    fd_ = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool OutputFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) {
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {
bool SetTimes(int fd, std::int64_t utcSeconds) {
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;  // last access: kept
    times[1].tv_sec = static_cast<time_t>(utcSeconds);
    return ::futimens(fd, times) == 0;
}
}  // namespace

bool OutputFile::SetWriteTime(std::int64_t utcSeconds) {
    return fd_ >= 0 && SetTimes(fd_, utcSeconds);
}

bool OutputFile::Close() {
    if (fd_ < 0) {
        return true;
    }
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

bool SetCreationAndWriteTime(const std::string& path, std::int64_t utcSeconds) {
    const int fd = ::open(NativePath(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = SetTimes(fd, utcSeconds);
    ::close(fd);
    return ok;
}

}  // namespace vx::platform
