/*
 * Maps a regular file read-only into memory for as long as the MappedFile holds it. Open first
 * drops any earlier mapping, maps the whole file and closes the descriptor at once, because the
 * mapping stays valid without it; Close and the destructor unmap it.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"

namespace vx::platform {

MappedFile::~MappedFile() {
    Close();
}

bool MappedFile::Open(const std::string& path) {
    Close();
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    size_ = static_cast<std::size_t>(info.st_size);
    // An empty file still opens successfully, but with no mapping: data_ stays null, size_ 0 and
    // mapped_ false, so Close unmaps nothing.
    if (size_ > 0) {
        // Populated at once: one call instead of a fault per page.
        void* view = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (view == MAP_FAILED) {
            ::close(fd);
            size_ = 0;
            return false;
        }
        data_ = static_cast<const unsigned char*>(view);
        mapped_ = true;
    }
    ::close(fd);
    return true;
}

void MappedFile::Close() {
    if (mapped_) {
        ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

}  // namespace vx::platform
