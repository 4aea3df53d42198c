/*
 * Writes a zip archive through minizip. The constructor creates the file and keeps its handle; Add
 * and AddStored both go through AddEntry, using deflate or no compression; Close or the destructor
 * then writes the central directory. Each entry is opened, written in one call and closed before
 * AddEntry returns, so entries go in one at a time. Entry times come from EntryTime rather than
 * the clock, and Unix permission bits are stored in each entry's external attributes.
 */
#include "zip_writer.h"

#include <minizip/zip.h>

#include <stdexcept>

namespace vx::demo {

ZipWriter::ZipWriter(const std::string& path) : path_(path) {
    // APPEND_STATUS_CREATE starts a new archive, replacing any file already at path.
    zip_ = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip_ == nullptr) {
        throw std::runtime_error("cannot create archive " + path);
    }
}

ZipWriter::~ZipWriter() {
    if (zip_ != nullptr) {
        zipClose(static_cast<zipFile>(zip_), nullptr);
    }
}

void ZipWriter::Add(const std::string& name, const std::string& content, bool executable,
                    const EntryTime& time) {
    AddEntry(name, content, executable, time, Z_DEFLATED);
}

void ZipWriter::AddStored(const std::string& name, const std::string& content,
                          const EntryTime& time) {
    AddEntry(name, content, false, time, 0);
}

void ZipWriter::AddEntry(const std::string& name, const std::string& content, bool executable,
                         const EntryTime& time, int method) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = static_cast<unsigned>(time.year);
    // tm_zip counts months from zero, so month 8 is stored as 7. The year is passed as the full
    // year, e.g. 2012.
    info.tmz_date.tm_mon = static_cast<unsigned>(time.month - 1);
    info.tmz_date.tm_mday = static_cast<unsigned>(time.day);
    info.tmz_date.tm_hour = static_cast<unsigned>(time.hour);
    info.tmz_date.tm_min = static_cast<unsigned>(time.minute);
    info.tmz_date.tm_sec = static_cast<unsigned>(time.second);
    // Unix permissions in the high half (made by "Unix", version 3.0 below).
    const unsigned long mode = executable ? 0100755 : 0100644;
    // Regular-file type plus rwxr-xr-x or rw-r--r--, shifted into the upper 16 bits. For example
    // 0100755 becomes 0100755 << 16.
    info.external_fa = mode << 16;
    auto* zf = static_cast<zipFile>(zip_);
    // -MAX_WBITS asks for raw deflate as zip entries need, and level 0 goes with the stored
    // method. The "version made by" value 3 << 8 marks the host as Unix, so extractors read the
    // permission bits in external_fa.
    if (zipOpenNewFileInZip4_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                method == 0 ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0,
                                0) != ZIP_OK) {
        throw std::runtime_error("cannot add " + name + " to " + path_);
    }
    // Empty content skips the write; the entry is still closed and appears in the archive with
    // size zero.
    if (!content.empty() &&
        zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK) {
        zipCloseFileInZip(zf);
        throw std::runtime_error("cannot write " + name + " to " + path_);
    }
    if (zipCloseFileInZip(zf) != ZIP_OK) {
        throw std::runtime_error("cannot finish " + name + " in " + path_);
    }
}

void ZipWriter::Close() {
    if (zip_ == nullptr) {
        return;
    }
    const int rc = zipClose(static_cast<zipFile>(zip_), nullptr);
    // The handle is cleared before the result is checked, so the destructor never closes the
    // archive a second time, even after this throws.
    zip_ = nullptr;
    if (rc != ZIP_OK) {
        throw std::runtime_error("cannot finish archive " + path_);
    }
}

}  // namespace vx::demo
