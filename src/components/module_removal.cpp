#include "components/module_removal.h"

#include <string>
#include <vector>

#include "components/detection.h"
#include "components/file_sets.h"
#include "components/trellon_shortcuts.h"
#include "platform/files.h"
#include "platform/folder_tree.h"

namespace vx {

namespace {

constexpr const char* kShortcutMakerFolder = "Haldreth Software Solutions";

bool RemoveRuntimeFolder(const char* folder) {
    std::string runtime;
    if (!GetRuntimeInstallPath(&runtime)) {
        return false;
    }
    const std::string path = runtime + folder;
    if (!platform::PathExists(path)) {
        return true;  // already gone
    }
    return platform::DeleteFolderTree(path, path);
}

// Each file, when present, gets the archive attribute and is deleted; the
// first failure ends the removal.
bool DeleteFiles(const std::string& folder, const std::vector<std::string>& files) {
    for (const auto& file : files) {
        const std::string path = JoinPath(folder, file);
        if (!platform::PathExists(path)) {
            continue;
        }
        platform::SetArchiveAttribute(path);
        if (!platform::DeleteFile(path)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool RemoveOpenCV231Module() {
    return RemoveRuntimeFolder(kOpenCV231Folder);
}
bool RemoveOpenCV242Module() {
    return RemoveRuntimeFolder(kOpenCV242Folder);
}
bool RemoveIppModule() {
    return RemoveRuntimeFolder(kIppFolder);
}

bool RemoveBionicApiModule() {
    std::string runtime;
    if (!GetRuntimeInstallPath(&runtime)) {
        return false;
    }
    return DeleteFiles(runtime + kBionicFolder, BionicFileSet());
}

bool RemoveSmCameraDriver() {
    std::string runtime;
    if (!GetRuntimeInstallPath(&runtime)) {
        return false;
    }
    const std::string path = runtime + kSmCameraDriverFile;
    if (!platform::PathExists(path)) {
        return true;
    }
    platform::SetArchiveAttribute(path);
    return platform::DeleteFile(path);
}

bool RemoveTrellonModule() {
    std::string desktop;
    if (GetCommonDesktopFolder(&desktop)) {
        DeleteTrellonShortcuts(desktop);
    }
    std::string programs;
    if (GetCommonProgramsFolder(&programs)) {
        const std::string menu = programs + "/" + kShortcutMakerFolder + "/" + kTrellonFolder;
        if (platform::PathExists(menu)) {
            DeleteTrellonShortcuts(menu);
            platform::DeleteFolderTree(menu, menu);
            platform::RemoveDirectory(menu);
        }
    }
    std::string folder;
    if (!GetTrellonFolder(&folder)) {
        return false;
    }
    platform::DeleteFolderTree(folder, folder);
    return true;
}

}  // namespace vx
