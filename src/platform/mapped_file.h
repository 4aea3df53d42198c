#pragma once
// A file mapped read-only into memory (CreateFileMapping/MapViewOfFile).
#include <cstddef>
#include <string>

namespace vx::platform {

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the whole file; false when it cannot be opened or mapped (an
    // empty file maps to no data and succeeds).
    bool Open(const std::string& path);
    void Close();
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

}  // namespace vx::platform
