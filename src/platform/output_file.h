#pragma once
// A file written from start to end (CreateFileA with CREATE_ALWAYS and
// write access; fopen "wb"), and the time stamps of an existing file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::platform {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file or truncates an existing one. Fails on a read-only
    // file, a folder or a missing parent folder.
    bool Create(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes all of data; false on a failed or short write.
    bool Write(const void* data, std::size_t size);
    // Closes; false when the data could not be written out.
    bool Close();

  private:
    int fd_ = -1;
};

// Opens an existing file for reading and writing and sets its creation and
// last-write time (seconds since the epoch, UTC); the last-access time is
// kept. False when the file cannot be opened or the time cannot be set.
bool SetCreationAndWriteTime(const std::string& path, std::int64_t utcSeconds);

}  // namespace vx::platform
