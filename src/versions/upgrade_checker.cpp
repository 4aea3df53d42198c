/*
 * Makes the checker's private working folder, named by a timestamp, under the temporary folder, or
 * under "temp" at the machine root when no temporary folder is reported. The constructor removes
 * any folder of the same name first so that work starts empty. The destructor deletes the folder
 * with its contents, so a run's downloads do not outlast the checker.
 */
#include "versions/upgrade_checker.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/known_folders.h"
#include "platform/machine.h"

namespace vx {

namespace {

// The folder used when the machine reports no temporary folder: "C:\temp\",
// that is "temp" at the root of the machine.
std::string FallbackTempFolder() {
    return platform::MachineRoot() + "/temp/";
}

}  // namespace

std::string UpgradeChecker::WorkFolderName(const std::string& tempFolder,
                                           const platform::LocalTime& time) {
    char stamp[64];
    // The precision pads with zeros, e.g. month 3 becomes "03" and 7 ms becomes "007", giving 17
    // digits in all.
    std::snprintf(stamp, sizeof stamp, "%.4d%.2d%.2d%.2d%.2d%.2d%.3d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second, time.milliseconds);
    return tempFolder + stamp;
}

UpgradeChecker::UpgradeChecker() {
    std::string tempFolder;
    if (!platform::GetTempPath(&tempFolder)) {
        tempFolder = FallbackTempFolder();
        // If the fallback can be neither found nor made, m_strWorkFolder stays empty and each
        // download step refuses to run.
        if (!platform::PathExists(tempFolder) && !platform::CreateDirectory(tempFolder)) {
            return;
        }
    }
    const std::string folder = WorkFolderName(tempFolder, platform::GetLocalTime());
    // A folder left with the same stamp is removed so the check starts from an empty folder.
    if (platform::PathExists(folder)) {
        platform::DeleteFolderTree(folder, folder);
    }
    platform::CreateDirectory(folder);
    m_strWorkFolder = folder;
}

UpgradeChecker::~UpgradeChecker() {
    if (!m_strWorkFolder.empty() && platform::PathExists(m_strWorkFolder)) {
        platform::DeleteFolderTree(m_strWorkFolder, m_strWorkFolder);
    }
}

}  // namespace vx
