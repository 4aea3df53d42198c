#pragma once
// A file that appears under its name only when it is complete: it is
// written to a temporary name in the same folder and renamed onto its name
// by Commit. Until then (a failure, a crash, a kill) the name keeps what it
// had; a destroyed or discarded file removes its temporary file. A link
// found under the name is replaced by the file, never written through.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::platform {

class PendingFile {
  public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Starts the file for path. Fails, as creating the file itself would,
    // on a read-only file or a folder under that name and on a missing or
    // read-only folder.
    bool Create(const std::string& path);
    // The same for name in the folder open as folderFd (not taken over; it
    // must stay open until Commit or Discard).
    bool CreateIn(int folderFd, const std::string& name);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes all of data; false on a failed or short write.
    bool Write(const void* data, std::size_t size);
    // Sizes the file to size bytes and maps them for writing: the caller
    // fills them in place of Write calls. Null when that cannot be done.
    // The mapping ends with SetWriteTime, Commit or Discard.
    unsigned char* MapForWriting(std::uint64_t size);
    // Sets the permission bits the file gets.
    bool SetPermissions(std::uint32_t mode);
    // Sets the last-write time the file gets (seconds since the epoch, UTC).
    bool SetWriteTime(std::int64_t utcSeconds);
    // Closes and renames the file onto its name. False when that fails;
    // then the temporary file is removed and the name is left as it was.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

  private:
    void Reset();
    void Unmap();

    int folderFd_ = -1;
    bool ownsFolder_ = false;
    int fd_ = -1;
    std::string name_;
    std::string temp_;
    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
};

// Removes the temporary files that writers which have ended (killed or
// crashed) left in the folder open as folderFd.
void RemoveStalePendingFiles(int folderFd);

// Writes text to path through a PendingFile.
bool WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace vx::platform
