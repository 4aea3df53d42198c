#pragma once
// Writes a zip archive entry by entry (minizip). Entry names use '/'.
#include <cstdint>
#include <string>

namespace vx::demo {

// A fixed entry time, so that generated archives are the same on every run.
struct EntryTime {
    int year = 2012;
    int month = 8;  // 1-12
    int day = 25;
    int hour = 12;
    int minute = 0;
    int second = 0;
};

class ZipWriter {
  public:
    // Creates (replaces) the archive; throws std::runtime_error on failure.
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void Add(const std::string& name, const std::string& content, bool executable = false,
             const EntryTime& time = EntryTime{});
    // Adds an entry without compression (for large incompressible content).
    void AddStored(const std::string& name, const std::string& content,
                   const EntryTime& time = EntryTime{});
    // Finishes the archive; throws on failure. The destructor closes silently.
    void Close();

  private:
    void AddEntry(const std::string& name, const std::string& content, bool executable,
                  const EntryTime& time, int method);
    void* zip_ = nullptr;
    std::string path_;
};

}  // namespace vx::demo
