#pragma once
// Reads and writes of a whole byte range, through short transfers and
// interrupted calls.
#include <cerrno>
#include <cstddef>

namespace vx::platform::posix {

// Calls step(done), a read or write of the bytes from done on that returns
// how many it moved (or -1 with errno), until size bytes are moved; an
// interrupted call is repeated. False when a step fails or moves nothing.
template <typename Step>
bool TransferAll(std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const auto moved = step(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

// Writes every byte; false when a write fails before all size bytes are written.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace vx::platform::posix
