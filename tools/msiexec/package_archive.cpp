/*
 * Reads entries from a package zip using minizip's unzip API. The constructor may leave a null
 * handle, and Read and Extract check for it. Both first move the archive's single current-entry
 * cursor with Locate, then open that entry through OpenEntry, which closes it on every early
 * return. Read collects an entry in memory up to a size cap, while Extract streams it into a
 * PendingFile that is committed only after the CRC check passes.
 */
#include "package_archive.h"

#include <unzip.h>

#include <vector>

#include "platform/paths.h"
#include "platform/pending_file.h"

namespace vx::msiexec {

namespace {

// Closes the entry opened in the archive when leaving.
struct OpenEntry {
    unzFile zip;
    bool open;
    explicit OpenEntry(unzFile z) : zip(z), open(unzOpenCurrentFile(z) == UNZ_OK) {}
    ~OpenEntry() {
        if (open) {
            unzCloseCurrentFile(zip);
        }
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;
};

}  // namespace

PackageArchive::PackageArchive(const std::string& path) : zip_(unzOpen64(path.c_str())) {}

PackageArchive::~PackageArchive() {
    if (zip_ != nullptr) {
        unzClose(static_cast<unzFile>(zip_));
    }
}

bool PackageArchive::Locate(const std::string& entry) {
    // Entry names are matched with '/' or '\' alike, without regard to case.
    const std::string wanted = platform::NativePath(entry);
    unzFile zip = static_cast<unzFile>(zip_);
    // Case-sensitivity value 2 asks minizip for a case-insensitive match of the converted name.
    if (unzLocateFile(zip, wanted.c_str(), 2) == UNZ_OK) {
        return true;
    }
    // Fallback: walks every entry and compares its name after the same NativePath conversion,
    // leaving the cursor on the first match.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
                UNZ_OK &&
            platform::NativePath(name) == wanted) {
            return true;
        }
    }
    return false;
}

bool PackageArchive::Read(const std::string& entry, std::size_t maxSize, std::string* content) {
    if (zip_ == nullptr || !Locate(entry)) {
        return false;
    }
    OpenEntry open(static_cast<unzFile>(zip_));
    if (!open.open) {
        return false;
    }
    content->clear();
    char buffer[16384];
    for (;;) {
        const int got = unzReadCurrentFile(static_cast<unzFile>(zip_), buffer, sizeof buffer);
        // A negative result is a read or decompression error.
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        content->append(buffer, static_cast<std::size_t>(got));
        // Checked after each append, so an oversized entry fails having read at most one buffer
        // past maxSize, and content keeps that partial data.
        if (content->size() > maxSize) {
            return false;
        }
    }
}

bool PackageArchive::Extract(const std::string& entry, const std::string& path) {
    if (zip_ == nullptr || !Locate(entry)) {
        return false;
    }
    OpenEntry open(static_cast<unzFile>(zip_));
    if (!open.open) {
        return false;
    }
    // The file appears under its name only when whole and checked: a failed
    // or killed install never leaves a part of it that counts as installed.
    platform::PendingFile out;
    if (!out.Create(path)) {
        return false;
    }
    char buffer[65536];
    for (;;) {
        const int got = unzReadCurrentFile(static_cast<unzFile>(zip_), buffer, sizeof buffer);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!out.Write(buffer, static_cast<std::size_t>(got))) {
            return false;
        }
    }
    // Cleared so the OpenEntry destructor does not close the entry a second time; this close is
    // where minizip reports a CRC mismatch.
    open.open = false;
    if (unzCloseCurrentFile(static_cast<unzFile>(zip_)) != UNZ_OK) {
        return false;  // the data does not match its CRC
    }
    // Every earlier return leaves without Commit, so nothing appears under path.
    return out.Commit();
}

}  // namespace vx::msiexec
