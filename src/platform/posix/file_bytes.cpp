/*
 * Opens a regular file read-only and records its size once, at open. It then serves exact reads at
 * offsets checked against that size. It also provides little-endian decoding helpers that work on
 * the bytes read.
 */
#include "platform/posix/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/transfer_all.h"

namespace vx::platform::posix {

FileBytes::FileBytes(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Anything but a regular file is closed at once, so ok() is false for folders and devices.
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd_);
        fd_ = -1;
    }
    size_ = fd_ >= 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

FileBytes::~FileBytes() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool FileBytes::Read(std::uint64_t offset, std::size_t size,
                     std::vector<std::uint8_t>* bytes) const {
    // The size is compared with size_ - offset so that no sum can overflow; for example, size_
    // 100, offset 90 and size 20 are refused.
    if (fd_ < 0 || offset > size_ || size > size_ - offset) {
        return false;
    }
    bytes->assign(size, 0);
    // Each pread continues at offset + done into the same place in the buffer, so a short read
    // resumes where it stopped.
    return TransferAll(size, [&](std::size_t done) {
        return pread(fd_, bytes->data() + done, size - done, static_cast<off_t>(offset + done));
    });
}

std::uint16_t Le16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Built from two Le16 values, low half first; for example, bytes 01 02 03 04 give 0x04030201.
    return static_cast<std::uint32_t>(Le16(bytes, offset)) |
           (static_cast<std::uint32_t>(Le16(bytes, offset + 2)) << 16);
}

std::uint64_t Le64(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(Le32(bytes, offset)) |
           (static_cast<std::uint64_t>(Le32(bytes, offset + 4)) << 32);
}

}  // namespace vx::platform::posix
