#pragma once
// Writes every byte to a file descriptor, through short writes and
// interrupted calls.
#include <cstddef>

namespace vx::platform::posix {

// False when a write fails before all size bytes are written.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace vx::platform::posix
