#include "engine/unzipper.h"

#include <libdeflate.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace vx {

namespace {

constexpr std::size_t kMaxPath = 260;
constexpr std::size_t kNameBuffer = 260;
constexpr std::size_t kCommentBuffer = 255;
constexpr std::size_t kReadBlock = 256 * 1024;
constexpr std::uint32_t kDirectoryAttribute = 0x10;
constexpr std::uint32_t kEncryptedFlag = 0x1;
constexpr std::uint64_t kMaxEntrySize = 0xFFFFFFFFull;
// Entries from this size on are inflated in one pass from the mapped archive
// into the mapped output file; smaller ones stream through the zip layer.
constexpr std::uint64_t kWholeInflateMinimum = 1u << 20;

unzFile Handle(void* handle) {
    return static_cast<unzFile>(handle);
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The folder and a name joined with a backslash between them.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + "\\" + name;
}

// An entry name that stays inside the target folder: relative, no drive,
// no ".." component.
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || IsSeparator(name.front())) {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// MS-DOS date (high 16 bits) and time (low 16 bits), local time, as UTC seconds.
std::int64_t DosDateTimeToUtc(std::uint32_t dosDateTime) {
    const std::uint32_t date = dosDateTime >> 16;
    const std::uint32_t time = dosDateTime & 0xFFFF;
    std::tm local{};
    local.tm_year = static_cast<int>(((date >> 9) & 0x7F) + 1980 - 1900);
    local.tm_mon = static_cast<int>(((date >> 5) & 0x0F)) - 1;
    local.tm_mday = static_cast<int>(date & 0x1F);
    local.tm_hour = static_cast<int>(time >> 11);
    local.tm_min = static_cast<int>((time >> 5) & 0x3F);
    local.tm_sec = static_cast<int>((time & 0x1F) * 2);
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

// GetFullPathNameA: the path made absolute; empty when it cannot be.
std::string FullPath(const std::string& path) {
    std::string full = path;
    if (!IsSeparator(path.front())) {
        std::vector<char> cwd(4096);
        if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
            return {};
        }
        full = JoinPath(cwd.data(), path);
    }
    return full.size() < kMaxPath ? full : std::string();
}

// The zip layer reads the archive from memory: the file is mapped, so
// walking thousands of entries costs no system calls.
struct MappedArchive {
    platform::MappedFile file;
    std::uint64_t position = 0;
};

// opaque: where the opened archive is made known to the unzipper.
voidpf ZCALLBACK OpenMapped(voidpf opaque, const void* filename, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return nullptr;
    }
    auto archive = std::make_unique<MappedArchive>();
    if (!archive->file.Open(static_cast<const char*>(filename))) {
        return nullptr;
    }
    *static_cast<const void**>(opaque) = archive.get();
    return archive.release();  // owned by the zip layer until CloseMapped
}

uLong ZCALLBACK ReadMapped(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* archive = static_cast<MappedArchive*>(stream);
    const std::uint64_t total = archive->file.size();
    if (archive->position >= total) {
        return 0;
    }
    const uLong n = static_cast<uLong>(std::min<std::uint64_t>(size, total - archive->position));
    std::memcpy(buffer, archive->file.data() + archive->position, n);
    archive->position += n;
    return n;
}

uLong ZCALLBACK WriteMapped(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK TellMapped(voidpf, voidpf stream) {
    return static_cast<MappedArchive*>(stream)->position;
}

long ZCALLBACK SeekMapped(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* archive = static_cast<MappedArchive*>(stream);
    std::uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = archive->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = archive->file.size();
            break;
        default:
            return -1;
    }
    if (offset > archive->file.size() || base > archive->file.size() - offset) {
        return -1;
    }
    archive->position = base + offset;
    return 0;
}

int ZCALLBACK CloseMapped(voidpf, voidpf stream) {
    std::unique_ptr<MappedArchive> archive(static_cast<MappedArchive*>(stream));
    return 0;
}

int ZCALLBACK ErrorMapped(voidpf, voidpf) {
    return 0;
}

}  // namespace

CUnzipper::CUnzipper() = default;

CUnzipper::~CUnzipper() {
    Close();
}

bool CUnzipper::Open(const std::string& archivePath) {
    Close();
    if (archivePath.empty()) {
        return false;
    }
    const std::string full = FullPath(archivePath);
    if (full.empty()) {
        return false;
    }
    zlib_filefunc64_def io{OpenMapped, ReadMapped,  WriteMapped, TellMapped,
                           SeekMapped, CloseMapped, ErrorMapped, &m_pMapped};
    m_hArchive = unzOpen2_64(platform::NativePath(full).c_str(), &io);
    if (m_hArchive == nullptr) {
        return false;
    }
    if (!EntriesAreDisjoint()) {
        Close();
        return false;
    }
    // The archive's path without its extension (an extension is a dot in
    // the last path element).
    const std::size_t slash = full.find_last_of("\\/");
    const std::size_t dot = full.rfind('.');
    m_strOutputFolder = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                            ? full.substr(0, dot)
                            : full;
    return true;
}

void CUnzipper::Close() {
    if (m_hArchive != nullptr) {
        unzCloseCurrentFile(Handle(m_hArchive));
        unzClose(Handle(m_hArchive));
        m_hArchive = nullptr;
    }
    m_pMapped = nullptr;
    m_strOutputFolder.clear();
    m_knownFolders.clear();
    m_target.Close();
}

bool CUnzipper::EntriesAreDisjoint() {
    // Each entry's range runs from its local header to the end of its data.
    // Entries that share bytes expand one archive's data many times over.
    struct Range {
        std::uint64_t begin;
        std::uint64_t end;
    };
    std::vector<Range> ranges;
    unzFile zip = Handle(m_hArchive);
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 raw{};
        if (unzGetCurrentFileInfo64(zip, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        // Opened raw: no inflation, the local header is read and checked. An
        // entry that cannot be opened fails later, when it is extracted.
        int method = 0;
        int level = 0;
        if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
            continue;
        }
        const std::uint64_t data = unzGetCurrentFileZStreamPos64(zip);
        unzCloseCurrentFile(zip);
        const std::uint64_t header = 30 + static_cast<std::uint64_t>(raw.size_filename);
        const std::uint64_t begin = data >= header ? data - header : 0;
        ranges.push_back({begin, data + raw.compressed_size});
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].begin < ranges[i - 1].end) {
            return false;
        }
    }
    return unzGoToFirstFile(zip) == UNZ_OK || ranges.empty();
}

std::optional<bool> CUnzipper::InflateWhole(const ZipEntryInfo& info, platform::PendingFile* file) {
    if (m_pMapped == nullptr || info.compressionMethod != Z_DEFLATED ||
        info.uncompressedSize < kWholeInflateMinimum) {
        return std::nullopt;
    }
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(Handle(m_hArchive), &method, &level, 1) != UNZ_OK) {
        return std::nullopt;  // the zip layer reports it on its own path
    }
    const std::uint64_t start = unzGetCurrentFileZStreamPos64(Handle(m_hArchive));
    unzCloseCurrentFile(Handle(m_hArchive));
    const auto* archive = static_cast<const MappedArchive*>(m_pMapped);
    const std::uint64_t total = archive->file.size();
    if (start > total || info.compressedSize > total - start) {
        return false;  // the data runs past the end of the archive
    }
    unsigned char* out = file->MapForWriting(info.uncompressedSize);
    if (out == nullptr) {
        return std::nullopt;
    }
    struct Decompressor {
        libdeflate_decompressor* handle = libdeflate_alloc_decompressor();
        ~Decompressor() { libdeflate_free_decompressor(handle); }
    } decompressor;
    std::size_t produced = 0;
    if (decompressor.handle == nullptr ||
        libdeflate_deflate_decompress(decompressor.handle, archive->file.data() + start,
                                      static_cast<std::size_t>(info.compressedSize), out,
                                      static_cast<std::size_t>(info.uncompressedSize),
                                      &produced) != LIBDEFLATE_SUCCESS ||
        produced != info.uncompressedSize) {
        return false;  // damaged data, or more or less than declared
    }
    return libdeflate_crc32(0, out, produced) == info.crc;
}

bool CUnzipper::OpenTarget(const std::string& target) {
    if (m_target.IsOpen() && m_target.Root() == target) {
        return true;
    }
    return EnsureKnownFolder(target) && m_target.Open(target);
}

bool CUnzipper::ExtractAll(const char* folder) {
    if (m_hArchive == nullptr || folder == nullptr || !EnsureFolder(folder)) {
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(Handle(m_hArchive), &global) != UNZ_OK || global.number_entry == 0) {
        return false;
    }
    if (!FirstEntry()) {
        return false;
    }
    do {
        if (!ExtractCurrent(folder)) {
            return false;
        }
    } while (NextEntry());
    return true;
}

bool CUnzipper::FirstEntry() {
    return m_hArchive != nullptr && unzGoToFirstFile(Handle(m_hArchive)) == UNZ_OK;
}

bool CUnzipper::NextEntry() {
    return m_hArchive != nullptr && unzGoToNextFile(Handle(m_hArchive)) == UNZ_OK;
}

bool CUnzipper::ReadEntryInfo(ZipEntryInfo* info) {
    *info = ZipEntryInfo{};
    if (m_hArchive == nullptr) {
        return false;
    }
    unz_file_info64 raw{};
    char name[kNameBuffer + 1] = {};
    char comment[kCommentBuffer + 1] = {};
    if (unzGetCurrentFileInfo64(Handle(m_hArchive), &raw, name, kNameBuffer, nullptr, 0, comment,
                                kCommentBuffer) != UNZ_OK) {
        return false;
    }
    if (raw.size_filename >= kNameBuffer) {
        return false;  // the name does not fit: never extract under a cut name
    }
    info->name = name;
    std::replace(info->name.begin(), info->name.end(), '/', '\\');
    info->comment = comment;
    info->versionMadeBy = static_cast<std::uint32_t>(raw.version);
    info->versionNeeded = static_cast<std::uint32_t>(raw.version_needed);
    info->flags = static_cast<std::uint32_t>(raw.flag);
    info->compressionMethod = static_cast<std::uint32_t>(raw.compression_method);
    info->dosDateTime = static_cast<std::uint32_t>(raw.dosDate);
    info->crc = static_cast<std::uint32_t>(raw.crc);
    info->compressedSize = raw.compressed_size;
    info->uncompressedSize = raw.uncompressed_size;
    info->internalAttributes = static_cast<std::uint32_t>(raw.internal_fa);
    info->externalAttributes = static_cast<std::uint32_t>(raw.external_fa);
    info->isFolder = (info->externalAttributes & kDirectoryAttribute) != 0 ||
                     (!info->name.empty() && info->name.back() == '\\');
    return true;
}

bool CUnzipper::ExtractCurrent(const char* folder) {
    if (m_hArchive == nullptr) {
        return false;
    }
    const std::string target = folder != nullptr ? folder : m_strOutputFolder;
    if (!OpenTarget(target)) {
        return false;
    }
    ZipEntryInfo info;
    if (!ReadEntryInfo(&info) || !IsSafeEntryName(info.name)) {
        return false;
    }

    if (info.isFolder) {
        return m_target.EnsureFolder(info.name);
    }
    // Encrypted data would come out as garbage, and sizes over 4 GiB are
    // not read reliably by the zip layer: both fail before anything is written.
    if ((info.flags & kEncryptedFlag) != 0 || info.uncompressedSize > kMaxEntrySize ||
        info.compressedSize > kMaxEntrySize) {
        return false;
    }
    // The entry is written under a temporary name beside its own and renamed
    // when complete and checked: a failure or a kill never leaves a partial
    // file under the entry's name.
    platform::PendingFile file;
    if (!m_target.CreateFile(info.name, &file)) {
        return false;
    }
    if (const std::optional<bool> whole = InflateWhole(info, &file)) {
        return *whole && file.SetWriteTime(DosDateTimeToUtc(info.dosDateTime)) && file.Commit();
    }
    if (unzOpenCurrentFile(Handle(m_hArchive)) != UNZ_OK) {
        return false;
    }
    static thread_local std::vector<char> buffer(kReadBlock);
    bool ok = true;
    std::uint64_t written = 0;
    for (;;) {
        const int got = unzReadCurrentFile(Handle(m_hArchive), buffer.data(),
                                           static_cast<unsigned>(buffer.size()));
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        // Never more than the central directory declares.
        if (static_cast<std::uint64_t>(got) > info.uncompressedSize - written) {
            ok = false;
            break;
        }
        if (!file.Write(buffer.data(), static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
        written += static_cast<std::uint64_t>(got);
    }
    // The zip layer checks the CRC only when the whole entry was read, and
    // ends silently early when the archive holds less than the header says.
    if (unzCloseCurrentFile(Handle(m_hArchive)) != UNZ_OK || written != info.uncompressedSize) {
        ok = false;
    }
    ok = ok && file.SetWriteTime(DosDateTimeToUtc(info.dosDateTime));
    return ok && file.Commit();
}

bool CUnzipper::EnsureKnownFolder(const std::string& path) {
    if (m_knownFolders.count(path) != 0) {
        return true;
    }
    if (!EnsureFolder(path)) {
        return false;
    }
    m_knownFolders.insert(path);
    return true;
}

bool CUnzipper::ExtractArchive(const std::string& archivePath, const std::string& folder) {
    CUnzipper unzipper;
    if (!unzipper.Open(archivePath)) {
        return false;
    }
    const bool ok = unzipper.ExtractAll(folder.c_str());
    unzipper.Close();
    return ok;
}

bool CUnzipper::EnsureFolder(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (platform::PathExists(path)) {
        return platform::IsDirectory(path);
    }
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        return true;
    }
    if (cut > 0 && !EnsureFolder(path.substr(0, cut))) {
        return false;
    }
    return platform::CreateDirectory(path);
}

bool CUnzipper::EnsureParentFolder(const std::string& filePath) {
    const std::size_t cut = filePath.find_last_of("\\/");
    if (cut == std::string::npos) {
        return false;
    }
    return EnsureFolder(filePath.substr(0, cut));
}

bool CUnzipper::ApplyEntryTime(const std::string& filePath, std::uint32_t dosDateTime) {
    return platform::SetCreationAndWriteTime(filePath, DosDateTimeToUtc(dosDateTime));
}

}  // namespace vx
