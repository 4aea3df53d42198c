#pragma once
// Files with the semantics of the Windows calls the logic relies on.
// Paths may use '\' or '/' as separator.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::platform {

// FindFirstFileA succeeds: a file or a folder of that name exists.
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

// SetFileAttributesA(FILE_ATTRIBUTE_ARCHIVE): clears read-only.
bool SetArchiveAttribute(const std::string& path);
// SetFileAttributesA(FILE_ATTRIBUTE_READONLY).
bool SetReadOnlyAttribute(const std::string& path);
bool IsReadOnly(const std::string& path);

// DeleteFileA: fails on a read-only file and on a folder.
bool DeleteFile(const std::string& path);

constexpr std::uint32_t kMoveReplaceExisting = 0x1;
constexpr std::uint32_t kMoveWriteThrough = 0x8;
// MoveFileExA: without kMoveReplaceExisting an existing destination makes
// the move fail.
bool MoveFileEx(const std::string& from, const std::string& to, std::uint32_t flags);

// CreateDirectoryA: one folder; fails when it exists or its parent is missing.
bool CreateDirectory(const std::string& path);
// RemoveDirectoryA: an empty folder.
bool RemoveDirectory(const std::string& path);

struct FileStatus {
    std::int64_t lastWriteTime = 0;  // seconds since the epoch
    std::uint64_t size = 0;
    bool isDirectory = false;
};
bool GetFileStatus(const std::string& path, FileStatus* status);
bool SetFileTime(const std::string& path, std::int64_t lastWriteTime);

// CopyFileA.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

struct FindEntry {
    std::string name;
    bool isDirectory = false;
};
// FindFirstFileA/FindNextFileA over "folder\pattern"; pattern with '*' and
// '?' matched without regard to case ("*.exe", "*.*"). Includes "." and
// ".." when pattern matches them, as the Windows search does.
std::vector<FindEntry> FindFiles(const std::string& folder, const std::string& pattern);

}  // namespace vx::platform
