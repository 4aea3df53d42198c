/*
 * Finds a named section in a little-endian ELF file and reads its bytes. All reads go through
 * FileBytes, one each for the header, the section table, the name table and the section itself.
 * Each read fails if it would run past the end of the file. The 32-bit and 64-bit layouts are told
 * apart by the class byte, which selects the field offsets used.
 */
#include "platform/posix/elf_image.h"

#include <cstring>

namespace vx::platform::posix {

namespace {

// The section type for a section that takes no bytes in the file.
constexpr std::uint32_t kSectionNoBits = 8;
// Upper bounds that stop a corrupt header from asking for a huge section table or name table.
constexpr std::uint32_t kMaxSections = 65535;
constexpr std::size_t kMaxNameTable = 1 << 20;

}  // namespace

bool FindElfSection(const FileBytes& file, const std::string& name, std::size_t maxSize,
                    std::vector<std::uint8_t>* content) {
    std::vector<std::uint8_t> ident;
    // A 32-bit file may be shorter than 64 bytes, so the 52-byte header is tried when the longer
    // read fails; a 64-bit class read that way is rejected further on.
    if (!file.Read(0, 64, &ident) && !file.Read(0, 52, &ident)) {
        return false;
    }
    if (std::memcmp(ident.data(),
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        ident[5] != 1 /* little-endian */) {
        return false;
    }
    const bool is64 = ident[4] == 2;
    if (!is64 && ident[4] != 1) {
        return false;
    }
    if (is64 && ident.size() < 64) {
        return false;
    }
    const std::uint64_t shoff = is64 ? Le64(ident, 0x28) : Le32(ident, 0x20);
    const std::uint32_t shentsize = Le16(ident, is64 ? 0x3A : 0x2E);
    const std::uint32_t shnum = Le16(ident, is64 ? 0x3C : 0x30);
    const std::uint32_t shstrndx = Le16(ident, is64 ? 0x3E : 0x32);
    const std::uint32_t minEntry = is64 ? 64 : 40;
    // Entries are indexed by shentsize, but only fields within the minimum entry size are read, so
    // header() stays inside table for every index below shnum.
    if (shoff == 0 || shnum == 0 || shnum > kMaxSections || shentsize < minEntry ||
        shstrndx >= shnum) {
        return false;
    }
    std::vector<std::uint8_t> table;
    // With both counts at most 65535 the product stays below 2^32, and Read fails if the table
    // runs past the end of the file.
    if (!file.Read(shoff, static_cast<std::size_t>(shnum) * shentsize, &table)) {
        return false;
    }
    struct Header {
        std::uint32_t name;
        std::uint32_t type;
        std::uint64_t offset;
        std::uint64_t size;
    };
    const auto header = [&](std::uint32_t index) {
        const std::size_t at = static_cast<std::size_t>(index) * shentsize;
        if (is64) {
            return Header{Le32(table, at), Le32(table, at + 4), Le64(table, at + 0x18),
                          Le64(table, at + 0x20)};
        }
        return Header{Le32(table, at), Le32(table, at + 4), Le32(table, at + 0x10),
                      Le32(table, at + 0x14)};
    };
    const Header names = header(shstrndx);
    if (names.size == 0 || names.size > kMaxNameTable) {
        return false;
    }
    std::vector<std::uint8_t> nameTable;
    if (!file.Read(names.offset, static_cast<std::size_t>(names.size), &nameTable)) {
        return false;
    }
    for (std::uint32_t i = 0; i < shnum; ++i) {
        const Header section = header(i);
        // A name offset outside the table is skipped, and strnlen stops at the table's end when
        // the name has no terminator.
        if (section.name >= nameTable.size()) {
            continue;
        }
        const char* text = reinterpret_cast<const char*>(nameTable.data() + section.name);
        const std::size_t length = strnlen(text, nameTable.size() - section.name);
        if (std::string(text, length) != name) {
            continue;
        }
        // The first section with that name decides the result: if it is empty, larger than maxSize
        // or has no bytes in the file, the search ends with false.
        if (section.type == kSectionNoBits || section.size == 0 || section.size > maxSize) {
            return false;
        }
        return file.Read(section.offset, static_cast<std::size_t>(section.size), content);
    }
    return false;
}

}  // namespace vx::platform::posix
