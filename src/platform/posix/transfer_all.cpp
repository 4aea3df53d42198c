/*
 * WriteAll hands write calls to TransferAll, each resuming at the offset already written, so short
 * and interrupted writes carry on.
 */
#include "platform/posix/transfer_all.h"

#include <unistd.h>

namespace vx::platform::posix {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    return TransferAll(size,
                       [&](std::size_t done) { return write(fd, bytes + done, size - done); });
}

}  // namespace vx::platform::posix
