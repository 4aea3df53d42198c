#pragma once
// Writes zip archives for tests: any entry names (also unsafe ones), folder
// entries, DOS times, stored or deflated data; and patches of the finished
// archive's headers (flags, CRC, sizes) to make broken archives.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::test {

struct ZipEntryData {
    std::string name;  // as stored ("a/b.txt", "../x", "dir/")
    std::string data;
    bool folder = false;            // MS-DOS directory attribute
    std::uint32_t dosDateTime = 0;  // 0: 2011-06-15 10:20:30
    bool deflate = true;
    std::uint32_t externalAttributes = 0;  // added to the folder bit
};

// Writes the archive; throws on failure.
void WriteZip(const std::string& path, const std::vector<ZipEntryData>& entries);

// DOS date and time (local) of the given parts.
std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);

// Field offsets in the central directory header of the index-th entry.
enum class ZipField { Flags, Crc, CompressedSize, UncompressedSize, LocalHeaderOffset };
// Overwrites a field of the index-th entry in the central directory (and,
// for the flags, CRC and sizes, in its local header too when local is set;
// the local header offset is only in the central directory).
void PatchZipEntry(const std::string& path, int index, ZipField field, std::uint32_t value,
                   bool local = true);

}  // namespace vx::test
