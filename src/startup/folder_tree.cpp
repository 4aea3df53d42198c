/*
 * Removes a folder tree by walking the entries that platform::FindFiles returns. Each subfolder
 * goes back through DeleteFolderTree, so the length and required-text guard is checked again at
 * every level. Links are removed through std::filesystem as entries and never followed.
 */
#include "startup/folder_tree.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"

namespace vx {

namespace {

// A link (the Linux form of a reparse point): removed as an entry of its
// folder, never followed.
bool IsLink(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(platform::NativePath(path), ec);
}

bool RemoveLink(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(platform::NativePath(path), ec);
}

// Empties path but leaves the folder itself; DeleteFolderTree removes the emptied folder after
// this returns.
void DeleteTree(const std::string& path, const std::string& requiredText) {
    for (const platform::FindEntry& entry : platform::FindFiles(path, "*.*")) {
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        const std::string child = path + "/" + entry.name;
        if (IsLink(child)) {
            RemoveLink(child);
        } else if (entry.isDirectory) {
            // child begins with path, so it still contains requiredText and passes the guard
            // again.
            DeleteFolderTree(child, requiredText);
        } else {
            platform::SetArchiveAttribute(child);
            // When DeleteFile fails, RemoveDirectory is tried on the same path.
            if (!platform::DeleteFile(child)) {
                platform::RemoveDirectory(child);
            }
        }
    }
}

}  // namespace

bool DeleteFolderTree(const std::string& path, const std::string& requiredText) {
    // Example: "/tmp/a" is 6 characters and is refused; "/tmp/ab" with requiredText "ab" passes.
    if (path.size() <= 6 || requiredText.empty() || path.find(requiredText) == std::string::npos) {
        return false;
    }
    try {
        // A link given as the top path is removed itself, and true is returned without looking at
        // its target.
        if (IsLink(path)) {
            RemoveLink(path);
            return true;
        }
        DeleteTree(path, requiredText);
        platform::RemoveDirectory(path);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace vx
