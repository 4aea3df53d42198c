/*
 * Builds zip archives with minizip, then can overwrite single header fields of the result.
 * WriteZip adds entries in the order given, so index i in PatchZipEntry refers to the i-th entry
 * passed in. PatchZipEntry finds headers by counting their four-byte signatures instead of parsing
 * the central directory.
 */
#include "support/zip_builder.h"

#include <zip.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vx::test {

std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The year counts from 1980 in bits 9 and up, the month is in bits 5 to 8 and the day in the
    // low bits. Seconds are stored halved. Example: 2011-06-15 10:20:30 gives the date
    // (31<<9)|(6<<5)|15 and the time (10<<11)|(20<<5)|15, so an odd second loses one.
    const std::uint32_t date =
        static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    const std::uint32_t time =
        static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return (date << 16) | time;
}

void WriteZip(const std::string& path, const std::vector<ZipEntryData>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        info.dosDate =
            entry.dosDateTime != 0 ? entry.dosDateTime : DosDateTime(2011, 6, 15, 10, 20, 30);
        // The folder bit is ORed in, so externalAttributes can carry other bits beside it.
        info.external_fa = entry.externalAttributes | (entry.folder ? 0x10u : 0u);
        // A folder is always stored, even when deflate is set. A stored entry passes level 0
        // because no compression applies.
        const int method = entry.deflate && !entry.folder ? Z_DEFLATED : 0;
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  method, method == 0 ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            (!entry.data.empty() &&
             zipWriteInFileInZip(zip, entry.data.data(),
                                 static_cast<unsigned>(entry.data.size())) != ZIP_OK) ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            // The archive is closed before throwing, so a partial file stays on disk.
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write entry " + entry.name);
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK) {
        throw std::runtime_error("cannot close " + path);
    }
}

namespace {

// Returns the index-th occurrence (counting from 0) of the four-byte signature, searching on past
// each hit. Throws when there are fewer occurrences.
std::size_t FindSignature(const std::string& bytes, const char* signature, int index) {
    std::size_t at = 0;
    for (int i = 0;; ++i) {
        at = bytes.find(signature, at, 4);
        if (at == std::string::npos) {
            throw std::runtime_error("zip header not found");
        }
        if (i == index) {
            return at;
        }
        at += 4;
    }
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        // Writes little-endian: the value 0x12345678 with width 4 gives the bytes 78 56 34 12, and
        // with width 2 only 78 56.
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

void PatchZipEntry(const std::string& path, int index, ZipField field, std::uint32_t value,
                   bool local) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole archive into memory. A missing file gives empty bytes, and FindSignature
        // then throws.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Offsets in the central header (PK 1 2) and the local header (PK 3 4).
    int central = 0, localOffset = 0, width = 4;
    switch (field) {
        case ZipField::Flags:
            central = 8;
            localOffset = 6;
            width = 2;
            break;
        case ZipField::Crc:
            central = 16;
            localOffset = 14;
            break;
        case ZipField::CompressedSize:
            central = 20;
            localOffset = 18;
            break;
        case ZipField::UncompressedSize:
            central = 24;
            localOffset = 22;
            break;
        case ZipField::LocalHeaderOffset:
            central = 42;
            // This offset exists only in the central header, so a request to patch the local
            // header is ignored.
            local = false;
            break;
    }
    Put32(bytes, FindSignature(bytes, "PK\x01\x02", index) + central, value, width);
    if (local) {
        Put32(bytes, FindSignature(bytes, "PK\x03\x04", index) + localOffset, value, width);
    }
    // Rewrites the whole file with truncation. The patch changes no lengths, so every other byte
    // stays where it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vx::test
