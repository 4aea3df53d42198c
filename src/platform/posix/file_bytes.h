#pragma once
// Bounded reads of parts of a file, for the executable-image readers.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::platform::posix {

class FileBytes {
  public:
    explicit FileBytes(const std::string& path);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }
    // Exactly size bytes at offset; false when they are not all there.
    bool Read(std::uint64_t offset, std::size_t size, std::vector<std::uint8_t>* bytes) const;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Little-endian values from a byte vector (the caller checks the bounds).
std::uint16_t Le16(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint64_t Le64(const std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace vx::platform::posix
