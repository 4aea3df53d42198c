#include "components/module_removal.h"

#include <string>
#include <vector>

#include "components/detection.h"
#include "components/file_sets.h"
#include "components/trellon_shortcuts.h"
#include "platform/beneath_folder.h"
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

// Each file of folder (below root), when present, gets the archive
// attribute and is deleted; the first failure ends the removal. A link on
// the way is never followed: a link under a file's name is removed itself,
// and what lies behind a linked folder is not the module's.
bool DeleteFiles(const std::string& root, const std::string& folder,
                 const std::vector<std::string>& files) {
    platform::BeneathFolder tree;
    if (!tree.Open(root)) {
        return !platform::PathExists(root);
    }
    for (const auto& file : files) {
        if (!tree.RemoveFile(folder + "/" + file)) {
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
    return DeleteFiles(runtime, kBionicFolder, BionicFileSet());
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
