/*
 * Checks a folder tree's path against a minimum length and a required text before the no-follow
 * remover deletes it, and creates a folder path one parent at a time.
 */
#include "platform/folder_tree.h"

#include "platform/files.h"
#include "platform/posix/remove_tree.h"

namespace vx::platform {

namespace {

constexpr std::size_t kShortestDeletablePath = 7;

}  // namespace

bool DeleteFolderTree(const std::string& path, const std::string& requiredText) {
    // For example "C:\" (3 characters) or "/tmp/x" (6) is refused, whatever requiredText is.
    if (path.size() < kShortestDeletablePath || requiredText.empty() ||
        path.find(requiredText) == std::string::npos) {
        return false;
    }
    return posix::RemoveTreeNoFollow(path);
}

bool CreateFolderPath(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // A file already under that name makes the call fail rather than create anything.
    if (PathExists(path)) {
        return IsDirectory(path);
    }
    // Every parent in turn; failures (an existing folder, a drive name) are
    // of no concern.
    for (std::size_t p = 1; p < path.size(); ++p) {
        if (path[p] == '\\' || path[p] == '/') {
            CreateDirectory(path.substr(0, p));
        }
    }
    if (!PathExists(path)) {
        CreateDirectory(path);
    }
    return IsDirectory(path);
}

}  // namespace vx::platform
