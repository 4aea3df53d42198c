/*
 * Writes and reads the version resource of PE images. BuildPeImage produces a minimal i386 image
 * with no code and one .rsrc section, in which a three-level directory (type, name, language)
 * leads to one data entry that holds the given block. FindPeVersionResource goes the other way on
 * a PE32 or PE32+ file: it reads the DOS and COFF headers, the resource data directory and the
 * section table, maps RVAs to file offsets through the sections, and descends through version
 * type, first name and first language to the data. Every read goes through FileBytes and is
 * bounded by the resource section, with counts and sizes capped.
 */
#include "platform/posix/pe_image.h"

#include <algorithm>
#include <cstring>

namespace vx::platform::posix {

namespace {

constexpr std::uint32_t kRtVersion = 16;
// The high bit of an entry's offset word marks a subdirectory; in the name word it marks a string
// name rather than an id.
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;
// Caps the version data that is read at 1 MiB, and the entries accepted in one directory at 4096.
constexpr std::size_t kMaxResourceSize = 1 << 20;
constexpr std::uint32_t kMaxEntries = 4096;

// Little-endian writes without any bounds check: the caller sizes the vector first.
void Put16(std::vector<std::uint8_t>* out, std::size_t offset, std::uint16_t value) {
    (*out)[offset] = static_cast<std::uint8_t>(value & 0xFF);
    (*out)[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>* out, std::size_t offset, std::uint32_t value) {
    Put16(out, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Example: AlignUp(0x184, 0x200) gives 0x200, and 0x200 stays 0x200. A value near 2^32 wraps.
std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
};

// File offset of an RVA, through the section that holds it.
bool RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva, std::uint32_t size,
                 std::uint64_t* offset) {
    for (const Section& s : sections) {
        const std::uint32_t extent = s.virtualSize != 0 ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < extent &&
            static_cast<std::uint64_t>(rva - s.virtualAddress) + size <= s.rawSize) {
            *offset = static_cast<std::uint64_t>(s.rawOffset) + (rva - s.virtualAddress);
            return true;
        }
    }
    return false;
}

// size bytes at offset of the resource section (which starts at base and is
// sectionSize long); false when they run past its end or cannot be read.
bool ReadResource(const FileBytes& file, std::uint64_t base, std::uint32_t sectionSize,
                  std::uint64_t offset, std::size_t size, std::vector<std::uint8_t>* bytes) {
    // The sum is 64-bit, so a large offset cannot wrap past the sectionSize check.
    return offset + size <= sectionSize && file.Read(base + offset, size, bytes);
}

// Entry of a resource directory at dirOffset (relative to the resource
// section start): with wantedId, the entry of that id; else the first.
bool FindEntry(const FileBytes& file, std::uint64_t base, std::uint32_t dirOffset,
               std::uint32_t sectionSize, const std::uint32_t* wantedId, std::uint32_t* target) {
    std::vector<std::uint8_t> header;
    if (!ReadResource(file, base, sectionSize, dirOffset, 16, &header)) {
        return false;
    }
    const std::uint32_t named = Le16(header, 12);
    const std::uint32_t ids = Le16(header, 14);
    const std::uint32_t count = named + ids;
    if (count == 0 || count > kMaxEntries) {
        return false;
    }
    std::vector<std::uint8_t> entries;
    if (!ReadResource(file, base, sectionSize, dirOffset + 16ULL, count * 8, &entries)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t name = Le32(entries, i * 8);
        const std::uint32_t data = Le32(entries, i * 8 + 4);
        const bool isId = (name & kSubdirectoryFlag) == 0;
        if (wantedId == nullptr || (isId && name == *wantedId)) {
            *target = data;
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> BuildPeImage(const std::vector<std::uint8_t>& versionBlock, bool isDll) {
    constexpr std::uint32_t kFileAlignment = 0x200;
    constexpr std::uint32_t kSectionAlignment = 0x1000;
    constexpr std::uint32_t kPeOffset = 0x40;
    constexpr std::uint32_t kOptionalSize = 224;
    constexpr std::uint32_t kSectionRva = 0x1000;
    constexpr std::uint32_t kHeadersSize = 0x200;

    // Resource section: three directory levels (type, name, language), one
    // data entry, then the block.
    std::vector<std::uint8_t> rsrc(16 * 3 + 8 * 3 + 16, 0);
    const auto directory = [&](std::uint32_t at, std::uint32_t id, std::uint32_t target) {
        Put16(&rsrc, at + 14, 1);  // one id entry
        Put32(&rsrc, at + 16, id);
        Put32(&rsrc, at + 20, target);
    };
    directory(0, kRtVersion, kSubdirectoryFlag | 24);
    directory(24, 1, kSubdirectoryFlag | 48);
    directory(48, 0x0409, 72);
    const std::uint32_t dataOffset = 88;
    // The data entry holds an image RVA rather than a section offset, so the section's RVA 0x1000
    // is added to 88.
    Put32(&rsrc, 72, kSectionRva + dataOffset);
    Put32(&rsrc, 76, static_cast<std::uint32_t>(versionBlock.size()));
    rsrc.resize(dataOffset + versionBlock.size(), 0);
    std::copy(versionBlock.begin(), versionBlock.end(), rsrc.begin() + dataOffset);
    const auto rsrcSize = static_cast<std::uint32_t>(rsrc.size());
    // Example: a 300-byte block gives rsrcSize 388 and a raw size of 0x200.
    const std::uint32_t rawSize = AlignUp(rsrcSize, kFileAlignment);
    rsrc.resize(rawSize, 0);

    // The 0x200 header bytes hold the DOS stub with the PE offset at 0x3C, the signature at 0x40,
    // the 20-byte COFF header, the 224-byte optional header and one 40-byte section header, ending
    // at byte 328.
    std::vector<std::uint8_t> image(kHeadersSize, 0);
    image[0] = 'M';
    image[1] = 'Z';
    Put32(&image, 0x3C, kPeOffset);
    std::memcpy(image.data() + kPeOffset, "PE\0\0", 4);
    const std::uint32_t coff = kPeOffset + 4;
    Put16(&image, coff, 0x014C);  // i386
    Put16(&image, coff + 2, 1);   // one section
    Put16(&image, coff + 16, kOptionalSize);
    // Executable image with a 32-bit machine word, plus the DLL flag when isDll is set.
    Put16(&image, coff + 18, static_cast<std::uint16_t>(isDll ? 0x2102 : 0x0102));
    const std::uint32_t opt = coff + 20;
    Put16(&image, opt, 0x010B);  // PE32
    Put32(&image, opt + 4, 0);   // no code
    Put32(&image, opt + 8, rawSize);
    Put32(&image, opt + 28, isDll ? 0x10000000 : 0x00400000);
    Put32(&image, opt + 32, kSectionAlignment);
    Put32(&image, opt + 36, kFileAlignment);
    Put16(&image, opt + 40, 4);  // operating system 4.0
    Put16(&image, opt + 48, 4);  // subsystem version 4.0
    // SizeOfImage is the section RVA plus its size rounded up to the section alignment: 388 bytes
    // give 0x2000.
    Put32(&image, opt + 56, kSectionRva + AlignUp(rsrcSize, kSectionAlignment));
    Put32(&image, opt + 60, kHeadersSize);
    Put16(&image, opt + 68, 2);  // Windows GUI subsystem
    Put32(&image, opt + 72, 0x100000);
    Put32(&image, opt + 76, 0x1000);
    Put32(&image, opt + 80, 0x100000);
    Put32(&image, opt + 84, 0x1000);
    Put32(&image, opt + 92, 16);  // data directories
    // Data directory 2 is the resource table; its RVA and its unpadded size go here.
    Put32(&image, opt + 96 + 2 * 8, kSectionRva);
    Put32(&image, opt + 96 + 2 * 8 + 4, rsrcSize);
    const std::uint32_t section = opt + kOptionalSize;
    std::memcpy(image.data() + section, ".rsrc\0\0\0", 8);
    // The virtual size is the unpadded rsrcSize, while the raw size is padded to the file
    // alignment and the raw data starts right after the headers.
    Put32(&image, section + 8, rsrcSize);
    Put32(&image, section + 12, kSectionRva);
    Put32(&image, section + 16, rawSize);
    Put32(&image, section + 20, kHeadersSize);
    Put32(&image, section + 36, 0x40000040);  // initialised data, readable
    image.resize(kHeadersSize + rsrc.size(), 0);
    std::copy(rsrc.begin(), rsrc.end(), image.begin() + kHeadersSize);
    return image;
}

bool FindPeVersionResource(const FileBytes& file, std::vector<std::uint8_t>* block) {
    std::vector<std::uint8_t> dos;
    if (!file.Read(0, 64, &dos) || dos[0] != 'M' || dos[1] != 'Z') {
        return false;
    }
    const std::uint32_t peOffset = Le32(dos, 0x3C);
    std::vector<std::uint8_t> headers;
    if (!file.Read(peOffset, 24, &headers) || std::memcmp(headers.data(), "PE\0\0", 4) != 0) {
        return false;
    }
    const std::uint32_t sectionCount = Le16(headers, 6);
    const std::uint32_t optionalSize = Le16(headers, 20);
    // optionalSize must hold at least the 2-byte magic; a section count outside 1 to 96 is
    // rejected.
    if (sectionCount == 0 || sectionCount > 96 || optionalSize < 2) {
        return false;
    }
    std::vector<std::uint8_t> optional;
    if (!file.Read(static_cast<std::uint64_t>(peOffset) + 24, optionalSize, &optional)) {
        return false;
    }
    const std::uint16_t magic = Le16(optional, 0);
    // The count of data directories sits at 92 in PE32 (0x10B) and at 108 in PE32+ (0x20B). Any
    // other magic is rejected.
    const std::size_t countAt = magic == 0x20B ? 108 : (magic == 0x10B ? 92 : 0);
    if (countAt == 0 || countAt + 4 > optional.size()) {
        return false;
    }
    const std::uint32_t directories = Le32(optional, countAt);
    // The resource directory is entry 2 of the data directories, after the count word, at 8 bytes
    // per entry.
    const std::size_t resourceAt = countAt + 4 + 2 * 8;
    if (directories < 3 || resourceAt + 8 > optional.size()) {
        return false;
    }
    const std::uint32_t resourceRva = Le32(optional, resourceAt);
    const std::uint32_t resourceSize = Le32(optional, resourceAt + 4);
    if (resourceRva == 0 || resourceSize < 16) {
        return false;
    }
    std::vector<std::uint8_t> table;
    if (!file.Read(static_cast<std::uint64_t>(peOffset) + 24 + optionalSize, sectionCount * 40,
                   &table)) {
        return false;
    }
    std::vector<Section> sections;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        // Each 40-byte section header holds the virtual size at 8, the RVA at 12, the raw size at
        // 16 and the raw offset at 20.
        sections.push_back({Le32(table, i * 40 + 12), Le32(table, i * 40 + 8),
                            Le32(table, i * 40 + 20), Le32(table, i * 40 + 16)});
    }
    std::uint64_t base = 0;
    if (!RvaToOffset(sections, resourceRva, 16, &base)) {
        return false;
    }
    // The space of the resource section from its directory on.
    std::uint32_t sectionSize = resourceSize;
    // The bound becomes the raw bytes from the directory to the end of the section holding it,
    // replacing the declared resource size; when no section holds it, the declared size stays, and
    // when several do, the last one wins.
    for (const Section& s : sections) {
        if (resourceRva >= s.virtualAddress && resourceRva - s.virtualAddress < s.rawSize) {
            sectionSize = s.rawSize - (resourceRva - s.virtualAddress);
        }
    }
    // Type RT_VERSION, then the first name, then the first language.
    std::uint32_t entry = 0;
    const std::uint32_t versionType = kRtVersion;
    if (!FindEntry(file, base, 0, sectionSize, &versionType, &entry) ||
        (entry & kSubdirectoryFlag) == 0 ||
        !FindEntry(file, base, entry & ~kSubdirectoryFlag, sectionSize, nullptr, &entry) ||
        (entry & kSubdirectoryFlag) == 0 ||
        !FindEntry(file, base, entry & ~kSubdirectoryFlag, sectionSize, nullptr, &entry) ||
        (entry & kSubdirectoryFlag) != 0) {
        return false;
    }
    std::vector<std::uint8_t> dataEntry;
    if (!ReadResource(file, base, sectionSize, entry, 16, &dataEntry)) {
        return false;
    }
    // The data RVA is image-relative, so it is mapped through the sections again rather than added
    // to base.
    const std::uint32_t dataRva = Le32(dataEntry, 0);
    const std::uint32_t dataSize = Le32(dataEntry, 4);
    std::uint64_t dataOffset = 0;
    if (dataSize == 0 || dataSize > kMaxResourceSize ||
        !RvaToOffset(sections, dataRva, dataSize, &dataOffset)) {
        return false;
    }
    return file.Read(dataOffset, dataSize, block);
}

}  // namespace vx::platform::posix
