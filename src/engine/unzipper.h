#pragma once
// CUnzipper: extracts a zip archive into a folder. Paths may use '\' or
// '/'; entry names are reported with '\'. Entries that would land outside
// the target folder, encrypted entries, entries over 4 GiB and entries whose
// data does not match their declared size or CRC make the extraction fail
// at that entry; an archive whose entries overlap is not opened. An entry
// appears under its name only when complete (a failed one leaves nothing
// new), and no symbolic link found below the target folder is followed: a
// link in the way is replaced by the entry. Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/beneath_folder.h"

namespace vx {

struct ZipEntryInfo {
    std::string name;  // path inside the archive, '/' replaced by '\'
    std::string comment;
    std::uint32_t versionMadeBy = 0;
    std::uint32_t versionNeeded = 0;
    std::uint32_t flags = 0;
    std::uint32_t compressionMethod = 0;
    std::uint32_t dosDateTime = 0;  // date high 16 bits, time low 16 bits, local time
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    bool isFolder = false;
};

class CUnzipper {
  public:
    CUnzipper();
    virtual ~CUnzipper();
    CUnzipper(const CUnzipper&) = delete;
    CUnzipper& operator=(const CUnzipper&) = delete;

    bool Open(const std::string& archivePath);
    void Close();
    bool ExtractAll(const char* folder);
    bool FirstEntry();
    bool NextEntry();
    bool ReadEntryInfo(ZipEntryInfo* info);
    // folder null: the default output folder (the archive path without its
    // extension).
    bool ExtractCurrent(const char* folder);
    const std::string& DefaultOutputFolder() const { return m_strOutputFolder; }

    static bool ExtractArchive(const std::string& archivePath, const std::string& folder);
    static bool EnsureFolder(const std::string& path);
    static bool EnsureParentFolder(const std::string& filePath);
    static bool ApplyEntryTime(const std::string& filePath, std::uint32_t dosDateTime);

  private:
    // EnsureFolder, remembering the folders made sure of since Open.
    bool EnsureKnownFolder(const std::string& path);
    // The target folder opened for writing below it.
    bool OpenTarget(const std::string& target);
    // False when the data of two entries (with their local headers) overlap.
    bool EntriesAreDisjoint();
    // Inflates the current (deflated, unencrypted) entry straight from the
    // mapped archive into the file in one pass, checking its size and CRC.
    // Empty when the entry is not one for this path (the caller then reads
    // it through the zip layer), else whether it succeeded.
    std::optional<bool> InflateWhole(const ZipEntryInfo& info, platform::PendingFile* file);

    void* m_hArchive = nullptr;       // unzFile
    const void* m_pMapped = nullptr;  // the mapped archive the zip layer reads
    std::string m_strOutputFolder;
    std::unordered_set<std::string> m_knownFolders;
    platform::BeneathFolder m_target;
};

}  // namespace vx
