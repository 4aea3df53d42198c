/*
 * Answers Windows-style environment-variable and folder queries from a machine root directory.
 * GetEnvironmentVariable looks in three places in turn. First it checks an in-process override
 * table guarded by a mutex, then a fixed set of machine variables resolved below the root, then
 * the process environment. The first two match names case-insensitively. GetTempPath is built on
 * that lookup, while the directory and known-folder queries join fixed relative folders to the
 * root through posix::MachinePath, which returns an empty string when no root is set.
 */
#include "platform/known_folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/posix/machine_layout.h"
#include "platform/posix/text.h"

namespace vx::platform {

namespace {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

// Keyed by the lower-case variable name.
std::map<std::string, std::optional<std::string>>& Overrides() {
    // A std::nullopt value marks a variable as unset on purpose and hides any machine or process
    // value; a missing entry means there is no override.
    static std::map<std::string, std::optional<std::string>> overrides;
    return overrides;
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    // The empty path is refused before stat; stat follows symlinks, so a link to a directory
    // counts.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The machine's own variables, below the root.
bool MachineVariable(const std::string& lowerName, std::string* value) {
    const char* relative = nullptr;
    if (lowerName == "programfiles" || lowerName == "programfiles(x86)" ||
        lowerName == "programw6432" || lowerName == "commonprogramfiles") {
        // All four program-files names resolve to the same folder; commonprogramfiles gets
        // "/Common Files" appended below.
        relative = posix::kProgramFilesFolder;
    } else if (lowerName == "temp" || lowerName == "tmp") {
        relative = posix::kTempFolder;
    } else if (lowerName == "windir" || lowerName == "systemroot") {
        relative = posix::kWindowsFolder;
    } else if (lowerName == "userprofile") {
        relative = posix::kUserProfileFolder;
    } else if (lowerName == "public") {
        relative = "Users/Public";
    } else if (lowerName == "allusersprofile" || lowerName == "programdata") {
        relative = "ProgramData";
    } else {
        return false;
    }
    *value = posix::MachinePath(relative);
    if (lowerName == "commonprogramfiles") {
        *value += "/Common Files";
    }
    // With no root set, MachinePath yields an empty value, which GetEnvironmentVariable reports as
    // absent.
    return true;
}

// The machine's folder at relative below the root; false when there is no
// machine root.
bool MachineFolder(const char* relative, std::string* path) {
    const std::string folder = posix::MachinePath(relative);
    if (folder.empty()) {
        return false;
    }
    *path = folder;
    return true;
}

}  // namespace

bool GetEnvironmentVariable(const std::string& name, std::string* value) {
    // Lower-casing lets "Temp", "TEMP" and "temp" find the same override and machine entry; the
    // process environment is still searched with the name as given.
    const std::string lower = posix::ToLower(name);
    {
        std::lock_guard<std::mutex> lock(OverrideMutex());
        const auto found = Overrides().find(lower);
        if (found != Overrides().end()) {
            // A nullopt override hides the variable from every later source.
            if (!found->second) {
                return false;
            }
            *value = *found->second;
            return true;
        }
    }
    if (MachineVariable(lower, value)) {
        // A machine variable name never falls through to the process environment, so with no root
        // TEMP is reported absent even when the process has it set.
        return !value->empty();
    }
    // getenv is skipped for an empty name.
    const char* env = name.empty() ? nullptr : std::getenv(name.c_str());
    if (env == nullptr) {
        return false;
    }
    *value = env;
    return true;
}

void SetEnvironmentOverride(const std::string& name, std::optional<std::string> value) {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    // A later call replaces an earlier one for the same name in any case. Passing nullopt records
    // an unset and does not remove the entry; only ClearEnvironmentOverrides removes entries.
    Overrides()[posix::ToLower(name)] = std::move(value);
}

void ClearEnvironmentOverrides() {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    Overrides().clear();
}

bool GetTempPath(std::string* path) {
    // TMP, then TEMP, as the Windows call looks them up.
    std::string folder;
    // A TMP that is set but empty falls through to TEMP.
    if (!GetEnvironmentVariable("TMP", &folder) || folder.empty()) {
        if (!GetEnvironmentVariable("TEMP", &folder) || folder.empty()) {
            return false;
        }
    }
    // A slash is added unless the value already ends in either kind of separator: "/r/Temp"
    // becomes "/r/Temp/", while "C:\Temp\" is kept as it is.
    if (folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    *path = folder;
    return true;
}

bool GetSystemDirectory(std::string* path) {
    // Unlike GetKnownFolder, this reports the path without checking that it exists; it fails only
    // when no root is set.
    return MachineFolder(posix::kSystemFolder, path);
}

bool GetWindowsDirectory(std::string* path) {
    return MachineFolder(posix::kWindowsFolder, path);
}

bool GetKnownFolder(KnownFolder folder, std::string* path) {
    const char* relative = nullptr;
    switch (folder) {
        case KnownFolder::Personal:
            relative = posix::kDocumentsFolder;
            break;
        case KnownFolder::CommonPrograms:
            relative = posix::kCommonProgramsFolder;
            break;
        case KnownFolder::CommonDesktop:
            relative = posix::kCommonDesktopFolder;
            break;
        case KnownFolder::Windows:
            relative = posix::kWindowsFolder;
            break;
        case KnownFolder::System:
            relative = posix::kSystemFolder;
            break;
        case KnownFolder::ProgramFiles:
            relative = posix::kProgramFilesFolder;
            break;
    }
    // Reached only for enum values that have no case above.
    if (relative == nullptr) {
        return false;
    }
    // Like the shell call without its create flag: a folder that does not
    // exist on the machine is not reported.
    const std::string result = posix::MachinePath(relative);
    // Also false when no root is set, because FolderExists refuses the empty path.
    if (!FolderExists(result)) {
        return false;
    }
    *path = result;
    return true;
}

}  // namespace vx::platform
