#pragma once
// Reading entries of a package's zip archive (RAII over minizip).
#include <string>

namespace vx::msiexec {

class PackageArchive {
  public:
    explicit PackageArchive(const std::string& path);
    ~PackageArchive();
    PackageArchive(const PackageArchive&) = delete;
    PackageArchive& operator=(const PackageArchive&) = delete;

    bool ok() const { return zip_ != nullptr; }
    // The whole entry, when it is at most maxSize bytes.
    bool Read(const std::string& entry, std::size_t maxSize, std::string* content);
    // Writes the entry to path (replacing a file there).
    bool Extract(const std::string& entry, const std::string& path);

  private:
    bool Locate(const std::string& entry);
    void* zip_ = nullptr;
};

}  // namespace vx::msiexec
