/*
 * Derives button states and warnings from row status texts, settles the choice between the two
 * OpenCV 2.X builds, renames the runtime's Python DLL, and recognises or switches the active
 * KorvLib.dll build in the runtime folder. The status rules only compare texts with the
 * InstallStatus constants. The file rules first get the runtime folder from GetRuntimeInstallPath
 * and report failures through the host's OK message box. Recognition matches the active DLL
 * against each build's reference copy by last-write time and size, which is why ChangeKorvlibBuild
 * copies files with their times kept and ends by running RecognizeKorvlibBuild again.
 */
#include "components/page_rules.h"

#include <cstdlib>

#include "components/component_names.h"
#include "components/detection.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "platform/files.h"
#include "ui/host.h"

namespace vx {

namespace {

// Every message in this file goes through here as an OK-only box, and its answer is ignored.
void Show(ui::Host& host, const std::string& text) {
    host.MessageBox(text, ui::kAppTitle, ui::Buttons::Ok);
}

// Gives an existing target the archive attribute, then moves with replace
// and write-through.
bool Rename(const std::string& from, const std::string& to) {
    // The attribute is changed only on a target that already exists; the replace flag then lets
    // the move overwrite it.
    if (platform::PathExists(to)) {
        platform::SetArchiveAttribute(to);
    }
    return platform::MoveFileEx(from, to,
                                platform::kMoveReplaceExisting | platform::kMoveWriteThrough);
}

// Archive attribute, then delete; a missing file counts as deleted.
bool DeleteIfPresent(const std::string& path) {
    // A missing file returns true, so callers can treat "nothing to delete" as success without
    // checking first.
    if (!platform::PathExists(path)) {
        return true;
    }
    platform::SetArchiveAttribute(path);
    return platform::DeleteFile(path);
}

constexpr const char* kKorvLib = "KorvLib.dll";
constexpr const char* kKorvLib2 = "KorvLib2.dll";
constexpr const char* kKorvlibCt = "korvlibct.py";
constexpr const char* kPyKorvlib = "pyKorvlib26.pyd";
constexpr const char* kKorvTools = "VantorixKorvTools.dll";

struct KorvlibBuild {
    const char* name;
    const char* referenceFolder;
};
// Indexed by build number minus one; each reference folder is relative to the runtime folder and
// is joined to a file name with "/".
constexpr KorvlibBuild kBuilds[kKorvlibBuildCount] = {
    {"Intel Compiler DLL", "3.0.17.115/Intel-Blend"},
    {"Intel with IPP", "3.0.17.115/Intel-Blend-IPP"},
    {"Visual C compiler DLL", "3.0.17.115/VC8"},
    {"Visual C with IPP", "3.0.17.115/VC8-IPP"},
    {"Korvlib2", "3.0.17.115/Korvlib2"},
};

// A file whose status cannot be read gives a default FileStatus, so recognition compares zeros
// instead of failing.
platform::FileStatus StatusOrZero(const std::string& path) {
    platform::FileStatus status;
    if (!platform::GetFileStatus(path, &status)) {
        return platform::FileStatus{};
    }
    return status;
}

// A copy keeps the source's last-write time (recognition compares it).
bool CopyKeepingTime(const std::string& from, const std::string& to) {
    platform::FileStatus status;
    // Short-circuits: the copy runs only after the source status is read, and the time is set only
    // after the copy succeeds.
    return platform::GetFileStatus(from, &status) && platform::CopyFile(from, to, false) &&
           platform::SetFileTime(to, status.lastWriteTime);
}

}  // namespace

// An empty list gives false. For example, {kInstalled, kNotInstalled} gives true because the
// second row is not installed.
bool InstallEnabled(const std::vector<std::string>& statuses) {
    for (const auto& status : statuses) {
        if (status != InstallStatus::kInstalled)
            return true;
    }
    return false;
}

// The mirror of InstallEnabled: one row that is not exactly kNotInstalled is enough, and an empty
// list gives false.
bool UninstallEnabled(const std::vector<std::string>& statuses) {
    for (const auto& status : statuses) {
        if (status != InstallStatus::kNotInstalled)
            return true;
    }
    return false;
}

const char* StatusWarningText(const std::vector<std::string>& statuses) {
    // The first row with any of the four statuses decides. For rows [kInstalled,
    // kMultipleVersions, kVersionMismatch] the multiple-versions text is returned, even though
    // mismatch is tested first for each row.
    for (const auto& status : statuses) {
        if (status == InstallStatus::kVersionMismatch) {
            return "Warning: Incorrect version is currently installed for one or more "
                   "components.\nPlease click on the 'Install' button to install the required "
                   "version.";
        }
        if (status == InstallStatus::kReinstallNeeded) {
            return "Warning: All the dependencies are not installed for one or more "
                   "components.\nPlease click on the 'Install' button to install the required "
                   "dependencies.";
        }
        if (status == InstallStatus::kMultipleVersions) {
            return "Warning: Multiple versions are currently installed for one or more "
                   "components.\nPlease click on the 'Install' button to repair the installation.";
        }
        if (status == InstallStatus::kIncompleteModule) {
            return "Warning: Installation for one or more components is incomplete.\nPlease "
                   "click on the 'Install' button to repair the installation.";
        }
    }
    return nullptr;
}

void ShowStatusWarning(ui::Host& host, const hvInstallManagerBase& manager) {
    std::vector<std::string> statuses;
    // Collects StatusText of records 0..Count()-1, so the warning follows the manager's record
    // order.
    for (unsigned i = 0; i < manager.Count(); ++i) {
        statuses.push_back(manager.Record(i).StatusText());
    }
    if (const char* text = StatusWarningText(statuses)) {
        Show(host, text);
    }
}

int OpenCV2OtherRow(int buildRow) {
    // Only row 7 maps to 8; every other value, including 3, maps to 7.
    return buildRow == kOpenCV231Row ? kOpenCV242Row : kOpenCV231Row;
}

std::string OpenCV2ExclusionQuestion(int buildRow) {
    // Any row other than 7 is treated as the 2.4.2 choice.
    const std::string chosen = buildRow == kOpenCV231Row ? "2.3.1" : "2.4.2";
    const std::string other = buildRow == kOpenCV231Row ? "2.4.2" : "2.3.1";
    return "Only one of the OpenCV 2.X Extensions can be installed on a computer.\nOpenCV " +
           other + " Extensions are already installed on this computer.\n\nDo you want to " +
           "un-install OpenCV " + other + " Extensions and install OpenCV " + chosen +
           " Extensions?\n\nPlease click on 'Yes' button to proceed and install OpenCV " + chosen +
           " Extensions.\nPlease click on 'No' to abort and to continue using OpenCV " + other +
           " Extensions.\n";
}

OpenCV2Decision DecideOpenCV2Exclusion(ui::Host& host, int buildRow,
                                       const std::string& otherBuildStatus) {
    // Only an exact "Not Installed" skips the question; every other status, including error
    // statuses, makes it ask. Any answer but Yes aborts.
    if (otherBuildStatus == InstallStatus::kNotInstalled) {
        return OpenCV2Decision::Install;
    }
    const int answer =
        host.MessageBox(OpenCV2ExclusionQuestion(buildRow), ui::kAppTitle, ui::Buttons::YesNo);
    return answer == ui::kIdYes ? OpenCV2Decision::UninstallOtherThenInstall
                                : OpenCV2Decision::Abort;
}

int SwitchPythonDll(ui::Host& host, bool showMessages) {
    // Cases: with Python present, an existing standard DLL is renamed to the parked name. With
    // none present, a parked DLL is renamed back, or deleted if a standard one already exists.
    // With nothing to rename, renamed stays true and the result is 1.
    const bool pythonPresent = CountPython26Products() > 0;
    std::string folder;
    if (!GetRuntimeInstallPath(&folder)) {
        if (showMessages)
            Show(host, kRuntimePathError);
        return -1;
    }
    const std::string standard = folder + kPythonDllStandardName;
    const std::string parked = folder + kPythonDllParkedName;
    bool renamed = true;
    if (pythonPresent) {
        if (platform::PathExists(standard)) {
            // Any old parked copy is removed first; its result is ignored because the replacing
            // move also handles an existing target.
            DeleteIfPresent(parked);
            renamed = Rename(standard, parked);
        }
    } else if (platform::PathExists(parked)) {
        if (platform::PathExists(standard)) {
            // Both names exist while no Python 2.6 is installed: the standard DLL is kept and only
            // the leftover parked copy goes.
            DeleteIfPresent(parked);
        } else {
            renamed = Rename(parked, standard);
        }
    }
    if (!renamed) {
        if (showMessages) {
            Show(host,
                 "Error: Unable to rename the Python DLL. It may be in use.\nPlease close the "
                 "Vantorix Vision Software, if its open; and try again.");
        }
        return -2;
    }
    return 1;
}

bool CheckRuntimeForModules(ui::Host& host) {
    if (IsRuntimeInstalled()) {
        return true;
    }
    Show(host, kRuntimeRequiredMessage);
    return false;
}

const char* KorvlibBuildName(int number) {
    // An out-of-range number gives "" rather than null, so the result can always be assigned to a
    // std::string.
    return number >= 1 && number <= kKorvlibBuildCount ? kBuilds[number - 1].name : "";
}

bool IsIppBuild(int number) {
    // With the 1-based numbering of kBuilds, entries 2 and 4 are the IPP builds.
    return number == 2 || number == 4;
}

int ParseKorvlibBuild(const std::string& text) {
    // A single digit '1'..'5' is read as the number ('0' + 5 is '5'). "3" gives 3; "0", "6" and
    // "12" fall through to the name match and give 0 unless a name matches.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kKorvlibBuildCount) {
        return text[0] - '0';
    }
    for (int number = 1; number <= kKorvlibBuildCount; ++number) {
        if (names::SameName(text, kBuilds[number - 1].name))
            return number;
    }
    return 0;
}

bool IsIppAvailable(const std::string& ippStatus) {
    // Any status other than exactly "Not Installed" counts, error statuses included.
    return ippStatus != InstallStatus::kNotInstalled;
}

bool RecognizeKorvlibBuild(ui::Host& host, const std::string& ippStatus, KorvlibBuildState* state) {
    if (!CheckRuntimeForModules(host)) {
        return false;
    }
    std::string folder;
    if (!GetRuntimeInstallPath(&folder)) {
        Show(host, kRuntimePathError);
        return false;
    }
    const std::string active = folder + kKorvLib;
    // A missing DLL is reported through the state but still returns true, and it leaves
    // state->number as it was.
    if (!platform::PathExists(active)) {
        state->name = "DLL Not Available";
        state->status = kBuildStatusError;
        return true;
    }
    const platform::FileStatus current = StatusOrZero(active);
    int number = 0;
    // Stops at the first build whose reference has the same time and size. A DLL copied from build
    // 3's folder by CopyKeepingTime matches there and gives number 3.
    for (int n = 1; n <= kKorvlibBuildCount && number == 0; ++n) {
        const platform::FileStatus reference =
            StatusOrZero(folder + kBuilds[n - 1].referenceFolder + "/" + kKorvLib);
        if (reference.lastWriteTime == current.lastWriteTime && reference.size == current.size) {
            number = n;
        }
    }
    state->number = number;
    if (number == 0) {
        state->name = "Unknown Version";
        state->status = kBuildStatusIncorrect;
    } else {
        state->name = KorvlibBuildName(number);
        // A recognised IPP build is still marked incorrect while the IPP row is "Not Installed".
        state->status = IsIppBuild(number) && ippStatus == InstallStatus::kNotInstalled
                            ? kBuildStatusIncorrect
                            : kBuildStatusOk;
    }
    return true;
}

bool ChangeKorvlibBuild(ui::Host& host, int number, const std::string& ippStatus,
                        KorvlibBuildState* state) {
    // Checked before anything on disk is touched.
    if (number < 1 || number > kKorvlibBuildCount) {
        Show(host, "Error: Korvlib version not selected. Please try again.");
        return false;
    }
    // Stored before the path lookup, so a later failure leaves the new number beside the old name
    // and status.
    state->number = number;
    std::string folder;
    if (!GetRuntimeInstallPath(&folder)) {
        Show(host, kRuntimePathError);
        return false;
    }
    // Only a failure to delete KorvLib.dll itself stops the change; the companion files below are
    // deleted without checking.
    if (!DeleteIfPresent(folder + kKorvLib)) {
        Show(host,
             "Error: Unable to delete current Korvlib.dll. It may be in use.\nPlease close the "
             "Vantorix Vision Software, if its open; and try again.");
        return false;
    }
    // Every companion file is removed, so a build without KorvLib2.dll does not inherit one from
    // build 5.
    for (const char* file : {kKorvLib2, kKorvlibCt, kPyKorvlib, kKorvTools}) {
        DeleteIfPresent(folder + file);
    }
    // Copy order: KorvLib.dll first, KorvLib2.dll only for build 5, korvlibct.py last. A failure
    // midway leaves the files copied so far in place.
    std::vector<const char*> files = {kKorvLib, kPyKorvlib, kKorvTools};
    if (number == 5)
        files.push_back(kKorvLib2);
    files.push_back(kKorvlibCt);
    const std::string reference = folder + kBuilds[number - 1].referenceFolder + "/";
    for (const char* file : files) {
        if (!CopyKeepingTime(reference + file, folder + file)) {
            Show(host, "Error: Unable to use the selected file. Please try again.");
            return false;
        }
    }
    // Re-reads the copied DLL, so the state's name and status describe what is actually active.
    // This also repeats the runtime check.
    return RecognizeKorvlibBuild(host, ippStatus, state);
}

}  // namespace vx
