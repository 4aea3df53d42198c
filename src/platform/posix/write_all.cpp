/*
 * Writes a whole buffer to a descriptor by calling write in a loop, resuming after short writes
 * and repeating calls a signal interrupted.
 */
#include "platform/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace vx::platform::posix {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write that moves zero bytes also ends the loop with false, so it cannot spin without
        // progress.
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace vx::platform::posix
