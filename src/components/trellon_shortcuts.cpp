/*
 * Builds, creates and deletes the Trellon program shortcut in a given folder and looks up the
 * all-users desktop and start-menu programs folders that hold it, keeping each path below kMaxPath
 * characters.
 */
#include "components/trellon_shortcuts.h"

#include "components/component_names.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/shell.h"

namespace vx {

namespace {
constexpr std::size_t kMaxPath = 260;
}

std::string TrellonShortcutPath(const std::string& folder) {
    return folder + "/" + names::kTrellon + ".lnk";
}

bool CreateTrellonShortcut(const std::string& folder, const std::string& targetFile,
                           const std::string& workingFolder) {
    const std::string link = TrellonShortcutPath(folder);
    // A link path of kMaxPath characters or more is refused before the shell is asked to write
    // anything.
    if (link.size() >= kMaxPath) {
        return false;
    }
    return platform::CreateShellLink(link, targetFile, "", workingFolder);
}

void DeleteTrellonShortcuts(const std::string& folder) {
    const std::string pattern = std::string(names::kTrellon) + ".lnk";
    for (const auto& entry : platform::FindFiles(folder, pattern)) {
        if (entry.isDirectory) {
            continue;
        }
        // The found entry's name is joined back onto folder to form the path that is changed and
        // deleted.
        const std::string path = folder + "/" + entry.name;
        platform::SetArchiveAttribute(path);
        platform::DeleteFile(path);
    }
}

bool GetCommonDesktopFolder(std::string* path) {
    // Fails when the lookup fails or when the folder path already reaches kMaxPath characters.
    return platform::GetKnownFolder(platform::KnownFolder::CommonDesktop, path) &&
           path->size() < kMaxPath;
}

bool GetCommonProgramsFolder(std::string* path) {
    return platform::GetKnownFolder(platform::KnownFolder::CommonPrograms, path) &&
           path->size() < kMaxPath;
}

}  // namespace vx
