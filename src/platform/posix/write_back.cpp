/*
 * Opens the file read-only and has sync_file_range start write-out of its whole range (offset 0,
 * length 0 meaning to the end), without waiting.
 */
#include "platform/write_back.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/paths.h"

namespace vx::platform {

bool StartWriteBack(const std::string& path) {
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
    return true;
}

}  // namespace vx::platform
