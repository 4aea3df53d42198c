/*
 * Installs the components that arrive as zip archives: five modules unpacked beneath the runtime's
 * installation folder, one table row each, and Trellon, unpacked under the program-files folder.
 * InstallModuleFiles routes a record by name to its table row or to the Trellon steps. Each route
 * finds the downloaded archive, extracts it, then runs the module's follow-up step: a machine Path
 * entry, or a version file and shortcuts. Failures show a message box where the step has a text
 * and return false; records matching neither return true.
 */
#include "components/module_install.h"

#include <string>

#include "components/component_names.h"
#include "components/detection.h"
#include "components/file_sets.h"
#include "components/machine_path.h"
#include "components/trellon_shortcuts.h"
#include "engine/unzipper.h"
#include "platform/beneath_folder.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/host.h"
#include "ui/please_wait.h"

namespace vx {

namespace {

// A module that lives in the runtime's installation folder.
struct RuntimeModule {
    const char* name;
    const char* archive;
    const char* folder;     // appended to the runtime folder ("" the folder itself)
    bool ownFolder;         // create the folder and show the please-wait notice
    const char* pathEntry;  // appended to the runtime folder for "Path"; null: none
    // Shown when extraction fails, after the archive has been deleted.
    const char* extractError;
};

// This archive name, not the record's file name, is what is looked for in the download folder.
constexpr RuntimeModule kRuntimeModules[] = {
    {names::kOpenCV231, "OpenCV2.3.1_build_x86_vc10_bin.zip", kOpenCV231Folder, true, "OpenCv23",
     "Error: Unable to extract the OpenCV 2.3.1 files. Please try again."},
    {names::kOpenCV242, "OpenCV2.4.2_bin.zip", kOpenCV242Folder, true, "OpenCv242",
     "Error: Unable to extract the OpenCV 2.4.2 files. Please try again."},
    {names::kIpp, "Vantorix_9.3.0.524_IPP.zip", kIppFolder, true, kIppFolder,
     "Error: Unable to extract the IPP module files. Please try again."},
    {names::kBionicApi, "bionicapi-1.0.0.3.zip", kBionicFolder, false, nullptr,
     "Error: Unable to extract the Bionic API module files. Please try again."},
    {names::kSmCameraDriver, "SMCameraClient-1.0.0.5.zip", "", false, nullptr,
     "Error: Unable to extract the Shared Memory Camera Driver files. Please try again."},
};

constexpr const char* kShortcutMakerFolder = "Haldreth Software Solutions";

const RuntimeModule* FindRuntimeModule(const std::string& name) {
    for (const auto& module : kRuntimeModules) {
        if (names::SameName(name, module.name))
            return &module;
    }
    return nullptr;
}

void ShowError(ui::Host& host, const char* text) {
    host.MessageBox(text, ui::kAppTitle, ui::Buttons::Ok);
}

// A downloaded archive that cannot be extracted is taken out of the download
// folder, so that the next attempt fetches it again instead of failing on
// the same bytes for ever.
void ForgetBrokenArchive(const std::string& archive) {
    platform::SetArchiveAttribute(archive);
    platform::DeleteFile(archive);
}

bool CreateFolderIfMissing(const std::string& path) {
    return platform::PathExists(path) || platform::CreateDirectory(path);
}

// A missing archive or an unknown runtime folder gives false with no message; only a failed
// extraction or Path step shows one.
bool InstallRuntimeModule(ui::Host& host, const ComponentRecord& record,
                          const RuntimeModule& module) {
    const std::string archive = record.m_strDownloadFolder + "/" + module.archive;
    if (!platform::PathExists(archive)) {
        return false;
    }
    std::string runtime;
    if (!GetRuntimeInstallPath(&runtime)) {
        return false;
    }
    // The folder is appended with no separator, so the camera driver row's empty folder extracts
    // straight into the runtime folder.
    const std::string target = runtime + module.folder;
    bool extracted = false;
    if (module.ownFolder) {
        CreateFolderIfMissing(target);
        // The notice lives only until the end of this block, so it is shown just while the archive
        // extracts.
        ui::PleaseWaitNotice notice(host);
        extracted = CUnzipper::ExtractArchive(archive, target);
    } else {
        extracted = CUnzipper::ExtractArchive(archive, target);
    }
    if (!extracted) {
        ForgetBrokenArchive(archive);
        ShowError(host, module.extractError);
        return false;
    }
    // The Path step runs only after a good extraction; a failed append keeps the extracted files
    // and reports through MachinePathFailureText.
    if (module.pathEntry != nullptr && !AppendToMachinePath(runtime + module.pathEntry)) {
        ShowError(host, MachinePathFailureText(runtime + module.pathEntry).c_str());
        return false;
    }
    return true;
}

// Written whole under a temporary name and renamed, so that a version file
// is never seen half-written; a link under its name is replaced.
bool WriteTrellonVersionFile(const std::string& folder) {
    // An existing version file is deleted first, so the new one is created under a free name.
    const std::string path = folder + "/" + kTrellonVersionFile;
    if (platform::PathExists(path)) {
        platform::SetArchiveAttribute(path);
        platform::DeleteFile(path);
    }
    platform::BeneathFolder target;
    platform::PendingFile file;
    const std::string text = names::kTrellon;
    // Each step runs only if the one before succeeded; the file's text is the Trellon component
    // name.
    return target.Open(folder) && target.CreateFile(kTrellonVersionFile, &file) &&
           file.Write(text.data(), text.size()) && file.Commit();
}

bool InstallTrellon(ui::Host& host, const ComponentRecord& record) {
    // Unlike the runtime modules, the archive name comes from the record itself.
    const std::string archive = record.m_strDownloadFolder + "/" + record.m_strFileName;
    if (!platform::PathExists(archive)) {
        ShowError(host, "Error: Unable to locate the downloaded file. Please try again.");
        return false;
    }
    std::string programFiles;
    if (!GetProgramFilesFolder(&programFiles)) {
        ShowError(host, "Error: Unable to locate the target directory. Please try again.");
        return false;
    }
    const std::string maker = programFiles + "/" + kTrellonMakerFolder;
    const std::string target = maker + "/" + kTrellonFolder;
    // The maker folder is created before the Trellon folder inside it; neither result is checked.
    CreateFolderIfMissing(maker);
    CreateFolderIfMissing(target);
    if (!CUnzipper::ExtractArchive(archive, target)) {
        ForgetBrokenArchive(archive);
        ShowError(host, "Error: Unable to extract the Trellon files. Please try again.");
        return false;
    }
    if (!WriteTrellonVersionFile(target)) {
        ShowError(host, "Error: Unable to create the version info file. Please try again.");
        return false;
    }
    const std::string gui = target + "/gui";
    const std::string program = gui + "/Trellon.gui.exe";
    std::string desktop;
    // Shortcuts do not change the outcome: a folder that cannot be found is skipped, and the
    // results of CreateTrellonShortcut are not checked.
    if (GetCommonDesktopFolder(&desktop)) {
        CreateTrellonShortcut(desktop, program, gui);
    }
    std::string programs;
    if (GetCommonProgramsFolder(&programs)) {
        // The start-menu entry sits under this file's maker folder name, the same name
        // module_removal.cpp uses to find and delete it.
        const std::string menuMaker = programs + "/" + kShortcutMakerFolder;
        const std::string menu = menuMaker + "/" + kTrellonFolder;
        CreateFolderIfMissing(menuMaker);
        CreateFolderIfMissing(menu);
        CreateTrellonShortcut(menu, program, gui);
    }
    return true;
}

}  // namespace

// Archive modules are the table rows plus Trellon, matched by name just as InstallModuleFiles
// routes them.
bool IsArchiveModule(const ComponentRecord& record) {
    return FindRuntimeModule(record.m_strName) != nullptr ||
           names::SameName(record.m_strName, names::kTrellon);
}

bool InstallModuleFiles(ui::Host& host, const ComponentRecord& record) {
    if (const RuntimeModule* module = FindRuntimeModule(record.m_strName)) {
        return InstallRuntimeModule(host, record, *module);
    }
    if (names::SameName(record.m_strName, names::kTrellon)) {
        return InstallTrellon(host, record);
    }
    // Any other component has no archive step, so callers may run this for every record.
    return true;
}

}  // namespace vx
