/*
 * POSIX versions of the platform's file calls, shaped to behave like their Windows counterparts.
 * Wildcard searches match names without regard to case, read-only files are not deleted or
 * replaced by a move, and a move across file systems falls back to a copy. Every path passes
 * through Clean, which makes it native and strips trailing slashes. Copies are written through
 * PendingFile, and write-through moves sync the folder entry afterwards.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/posix/text.h"

namespace vx::platform {

namespace {

// The path without trailing separators ("/" itself stays).
std::string Clean(const std::string& path) {
    std::string native = NativePath(path);
    // A lone "/" is kept so the root does not become an empty path.
    while (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    return native;
}

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// '*' and '?' without regard to case, as the Windows search matches names.
bool MatchPattern(const char* pattern, const char* name) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || lower(*pattern) == lower(*name)) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" accepts "ab".
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

bool NameMatches(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*") {
        return true;  // every name, with or without an extension
    }
    // "name.*" also matches "name" without extension, as the search does.
    if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos &&
        MatchPattern(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str())) {
        return true;
    }
    return MatchPattern(pattern.c_str(), name.c_str());
}

// Calls fsync on the folder holding path, so a new or renamed entry in it is written out; a path
// without a slash means the current folder.
bool SyncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Copies the bytes, the permission bits and the modification time.
bool CopyContent(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY);
    if (in < 0) {
        return false;
    }
    struct stat info {};
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(in);
        return false;
    }
    // The copy appears under its name only when complete, and a link under
    // that name is replaced, not written through.
    PendingFile out;
    if (!out.Create(to)) {
        close(in);
        return false;
    }
    bool ok = true;
    // The copy is read in 64 KiB blocks. EINTR retries the read, while any other read error or a
    // write failure stops the copy with ok false.
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!out.Write(buffer, static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    close(in);
    // Permissions and modification time are set on the pending copy before Commit, so the file
    // appears under its name with them already in place.
    return ok && out.SetPermissions(info.st_mode & 07777) &&
           out.SetWriteTime(static_cast<std::int64_t>(info.st_mtim.tv_sec)) && out.Commit();
}

}  // namespace

// A wildcard in the last name turns the test into a folder search for any match. Otherwise lstat
// is used, so a broken link still counts as existing.
bool PathExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const std::string native = Clean(path);
    const auto slash = native.rfind('/');
    const std::string leaf = slash == std::string::npos ? native : native.substr(slash + 1);
    if (HasWildcard(leaf)) {
        const std::string folder =
            slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
        return !FindFiles(folder, leaf).empty();
    }
    struct stat info {};
    return lstat(native.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    return !path.empty() && stat(Clean(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only the owner's write bit is added here; nothing else about the file changes.
bool SetArchiveAttribute(const std::string& path) {
    const std::string native = Clean(path);
    struct stat info {};
    if (path.empty() || stat(native.c_str(), &info) != 0) {
        return false;
    }
    return chmod(native.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool SetReadOnlyAttribute(const std::string& path) {
    const std::string native = Clean(path);
    struct stat info {};
    if (path.empty() || stat(native.c_str(), &info) != 0) {
        return false;
    }
    return chmod(native.c_str(), (info.st_mode & 07777) & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Read-only means the owner's write bit is clear, which is one of the bits SetReadOnlyAttribute
// clears.
bool IsReadOnly(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(Clean(path).c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool DeleteFile(const std::string& path) {
    const std::string native = Clean(path);
    struct stat info {};
    // lstat means a link itself is deleted, never its target; folders are refused.
    if (path.empty() || lstat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    // A read-only file cannot be deleted (also by a user who could).
    if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        return false;
    }
    return unlink(native.c_str()) == 0;
}

// An existing destination needs kMoveReplaceExisting; it must not be a folder and must be writable
// unless it is a link, and the source may not be a folder.
bool MoveFileEx(const std::string& from, const std::string& to, std::uint32_t flags) {
    const std::string source = Clean(from);
    const std::string target = Clean(to);
    struct stat sourceInfo {};
    if (from.empty() || to.empty() || lstat(source.c_str(), &sourceInfo) != 0) {
        return false;
    }
    struct stat targetInfo {};
    const bool targetExists = lstat(target.c_str(), &targetInfo) == 0;
    if (targetExists) {
        if ((flags & kMoveReplaceExisting) == 0 || S_ISDIR(targetInfo.st_mode) ||
            S_ISDIR(sourceInfo.st_mode)) {
            return false;
        }
        if (!S_ISLNK(targetInfo.st_mode) && (targetInfo.st_mode & S_IWUSR) == 0) {
            return false;  // a read-only destination is not replaced
        }
    }
    bool moved = false;
    if (!targetExists) {
        // Not replacing: an existing destination (also one that appears
        // meanwhile) makes the move fail.
        moved =
            renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
        // EINVAL or ENOSYS means the file system or kernel does not support RENAME_NOREPLACE, so a
        // plain rename is used instead.
        if (!moved && (errno == EINVAL || errno == ENOSYS)) {
            moved = rename(source.c_str(), target.c_str()) == 0;
        }
    } else {
        moved = rename(source.c_str(), target.c_str()) == 0;
    }
    bool copied = false;
    // Only regular files are copied across file systems; any other kind that rename cannot move
    // fails.
    if (!moved && errno == EXDEV && S_ISREG(sourceInfo.st_mode)) {
        // Another file system: copy, then remove the source.
        copied = true;
        // If the source cannot be unlinked after the copy, the move reports failure even though
        // the copy is in place.
        moved = CopyContent(source, target) && unlink(source.c_str()) == 0;
    }
    if (moved && (flags & kMoveWriteThrough) != 0) {
        // Write-through makes the move itself durable: the folder entry, and
        // the file's data only where the move had to copy it. A rename on one
        // volume leaves the data where it was written.
        if (copied) {
            const int fd = open(target.c_str(), O_RDONLY);
            if (fd >= 0) {
                fsync(fd);
                close(fd);
            }
        }
        SyncFolderOf(target);
    }
    return moved;
}

bool CreateDirectory(const std::string& path) {
    // The mode 0777 is narrowed by the process umask.
    return !path.empty() && mkdir(Clean(path).c_str(), 0777) == 0;
}

bool RemoveDirectory(const std::string& path) {
    return !path.empty() && rmdir(Clean(path).c_str()) == 0;
}

bool GetFileStatus(const std::string& path, FileStatus* status) {
    struct stat info {};
    if (path.empty() || stat(Clean(path).c_str(), &info) != 0) {
        return false;
    }
    // Only whole seconds are kept; the nanoseconds are dropped.
    status->lastWriteTime = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    status->size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
    status->isDirectory = S_ISDIR(info.st_mode);
    return true;
}

bool SetFileTime(const std::string& path, std::int64_t lastWriteTime) {
    struct timespec times[2] = {};
    // UTIME_OMIT leaves the access time unchanged; only the modification time is set, with zero
    // nanoseconds.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(lastWriteTime);
    return !path.empty() && utimensat(AT_FDCWD, Clean(path).c_str(), times, 0) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    const std::string source = Clean(from);
    const std::string target = Clean(to);
    struct stat targetInfo {};
    if (from.empty() || to.empty()) {
        return false;
    }
    // stat follows links, so a destination link is judged by the file it points to.
    if (stat(target.c_str(), &targetInfo) == 0) {
        if (failIfExists || S_ISDIR(targetInfo.st_mode) || (targetInfo.st_mode & S_IWUSR) == 0) {
            return false;
        }
    }
    struct stat sourceInfo {};
    // The same device and inode mean both names refer to one file, even through different paths or
    // links.
    if (stat(source.c_str(), &sourceInfo) == 0 && stat(target.c_str(), &targetInfo) == 0 &&
        sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino) {
        return false;  // a file is not copied onto itself
    }
    return CopyContent(source, target);
}

std::vector<FindEntry> FindFiles(const std::string& folder, const std::string& pattern) {
    std::vector<FindEntry> entries;
    // An empty folder means the current one.
    const std::string native = folder.empty() ? "." : Clean(folder);
    DIR* dir = opendir(native.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!NameMatches(pattern, name)) {
            continue;
        }
        struct stat info {};
        // stat follows links, so a link to a folder is listed as a folder, and a broken link is
        // listed as a file.
        const bool isDirectory =
            stat((native + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({name, isDirectory});
    }
    closedir(dir);
    // A stable order: "." and ".." first, then by name without regard to case.
    std::sort(entries.begin(), entries.end(), [](const FindEntry& a, const FindEntry& b) {
        const bool aDots = a.name == "." || a.name == "..";
        const bool bDots = b.name == "." || b.name == "..";
        if (aDots != bDots) {
            return aDots;
        }
        const std::string la = posix::ToLower(a.name);
        const std::string lb = posix::ToLower(b.name);
        // Names that are equal apart from case fall back to byte order, so the order is the same
        // on every run.
        return la != lb ? la < lb : a.name < b.name;
    });
    return entries;
}

}  // namespace vx::platform
