/*
 * Keeps installers of the product family in a library folder beside the application and switches
 * between them. Candidates are found by listing "*.exe" files, filtering them by name, rejecting
 * folders and reparse points, and reading each file's version resource, whose file version and
 * optional private build form the file's identity. TidyInstallerLibrary moves other installers out
 * of the running installer's folder into the library. FillInstallerList turns library identities
 * into sorted entry texts beside the running installer's own entry. SwitchInstaller parses an
 * entry text back into an identity, moves the matching file into the application folder and starts
 * it, so InstallerEntryText and that parsing must stay in step.
 */
#include "versions/installer_library.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/reparse_point.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/version_info.h"
#include "ui/host.h"
#include "ui/please_wait.h"

namespace vx {

namespace {

// The size test comes first, so strings of different lengths are rejected without the
// case-insensitive compare.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Compares only the first prefix.size() characters; a prefix longer than the text is false before
// any comparison.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Case-sensitive, so "SETUP.EXE" does not end with ".exe" and IsFamilyInstallerName rejects it.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The regular files of folder that "*.exe" finds, in the search's order.
std::vector<std::string> ExeFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : platform::FindFiles(folder, "*.exe")) {
        if (entry.name == "." || entry.name == ".." || entry.isDirectory)
            continue;
        names.push_back(entry.name);
    }
    return names;
}

void ShowMessage(ui::Host& host, const std::string& text) {
    host.MessageBox(text, ui::kAppTitle, ui::Buttons::Ok);
}

}  // namespace

std::string InstallerLibraryFolder(const std::string& appFolder) {
    return appFolder + "/" + kInstallerLibraryFolder;
}

bool IsFamilyInstallerName(const std::string& fileName) {
    // rfind with position 0 can only match at the start, which makes it a starts-with test for the
    // family prefix.
    return EndsWith(fileName, ".exe") && fileName.find("Installer") != std::string::npos &&
           fileName.rfind(kInstallerFamilyPrefix, 0) == 0;
}

int ReadInstallerVersion(const std::string& path, std::string* version, std::string* privateBuild) {
    // Both outputs are cleared first, so a failed read never leaves an earlier identity behind.
    version->clear();
    privateBuild->clear();
    platform::VersionInfo info;
    if (!platform::ReadVersionInfo(path, &info))
        return -1;
    std::string build;
    // The private-build flag counts only where fileFlagsMask marks it valid; without it the build
    // stays empty and the file succeeds on its version alone.
    if ((info.fileFlags & info.fileFlagsMask) & platform::kVsFfPrivateBuild) {
        if (info.translations.empty())
            return -1;
        // The string table is addressed by the first translation's two values as eight hex digits,
        // e.g. 0x0409 and 0x04b0 give "040904b0"; 16 bytes hold them and the terminator.
        char table[16];
        std::snprintf(table, sizeof table, "%04x%04x", info.translations[0].first,
                      info.translations[0].second);
        // A file that sets the flag but has no readable PrivateBuild string is rejected rather
        // than shown without a build.
        if (!platform::QueryVersionString(info, table, "PrivateBuild", &build))
            return -1;
    }
    *version = platform::FormatFileVersion(info);
    *privateBuild = build;
    return 1;
}

bool IsFamilyInstallerFile(const std::string& folder, const std::string& fileName,
                           std::string* version, std::string* privateBuild) {
    if (!IsFamilyInstallerName(fileName))
        return false;
    const std::string path = folder + "/" + fileName;
    // A link is never taken for an installer: moving or starting it would
    // act on whatever it points at.
    if (platform::IsDirectory(path) || platform::IsReparsePoint(path))
        return false;
    std::string v;
    std::string b;
    if (ReadInstallerVersion(path, &v, &b) != 1)
        return false;
    if (version)
        *version = v;
    if (privateBuild)
        *privateBuild = b;
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

int TidyInstallerLibrary(ui::Host& host, const std::string& ownPath, unsigned pauseMs) {
    const std::string folder = FolderOf(ownPath);
    if (folder.empty())
        return 0;
    const std::string library = InstallerLibraryFolder(folder);
    bool paused = false;
    int moved = 0;
    for (const std::string& name : ExeFiles(folder)) {
        const std::string path = folder + "/" + name;
        if (EqualNoCase(path, ownPath) || !IsFamilyInstallerFile(folder, name))
            continue;
        if (!platform::IsDirectory(library))
            platform::CreateDirectory(library);
        // The notice and pause happen once, before the first move attempt; the notice object ends
        // with this block, so it is shown only during the pause.
        if (!paused) {
            paused = true;
            ui::PleaseWaitNotice notice(host);
            platform::Sleep(pauseMs);
        }
        // Never replaces an installer of that name in the library: the file
        // then stays, and is tried again next time.
        if (platform::MoveFileEx(path, library + "/" + name, platform::kMoveWriteThrough))
            ++moved;
    }
    return moved;
}

std::string InstallerEntryText(const std::string& version, const std::string& privateBuild,
                               bool running) {
    if (privateBuild.empty() && !running)
        return version;
    return version + " (" + privateBuild + ")";
}

InstallerList FillInstallerList(const std::string& ownPath, const std::string& appFolder) {
    InstallerList list;
    std::string version;
    std::string build;
    // If the running installer's identity cannot be read, the fixed "Currently used version" text
    // becomes its entry, and SwitchInstaller treats that text as nothing to do.
    list.currentText = ReadInstallerVersion(ownPath, &version, &build) == 1
                           ? InstallerEntryText(version, build, true)
                           : kCurrentlyUsedVersion;
    list.entries.push_back(list.currentText);
    const std::string library = InstallerLibraryFolder(appFolder);
    for (const std::string& name : ExeFiles(library)) {
        if (IsFamilyInstallerFile(library, name, &version, &build))
            list.entries.push_back(InstallerEntryText(version, build, false));
    }
    // The combo box keeps its entries sorted without regard to case.
    std::stable_sort(list.entries.begin(), list.entries.end(),
                     [](const std::string& a, const std::string& b) {
                         // The stable sort keeps entries that compare equal ignoring case in the
                         // order the search found them.
                         return strcasecmp(a.c_str(), b.c_str()) < 0;
                     });
    // currentText was pushed above, so this loop always finds it and selected never stays -1.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (EqualNoCase(list.entries[i], list.currentText)) {
            list.selected = static_cast<int>(i);
            break;
        }
    }
    return list;
}

int FindCurrentEntry(const InstallerList& list) {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (StartsWithNoCase(list.entries[i], list.currentText))
            return static_cast<int>(i);
    }
    return -1;
}

SwitchResult SwitchInstaller(ui::Host& host, const std::string& appFolder,
                             const std::string& entryText, std::string* started) {
    if (EqualNoCase(entryText, kCurrentlyUsedVersion))
        return SwitchResult::NothingToDo;
    std::string wantedVersion = entryText;
    std::string wantedBuild;
    const auto open = entryText.find(" (");
    if (open != std::string::npos) {
        wantedVersion = entryText.substr(0, open);
        wantedBuild = entryText.substr(open + 2);
        if (!wantedBuild.empty())
            wantedBuild.pop_back();
    }
    const std::string library = InstallerLibraryFolder(appFolder);
    std::string chosen;
    // The first file in search order whose version and build both match, ignoring case, is chosen.
    for (const std::string& name : ExeFiles(library)) {
        std::string version;
        std::string build;
        if (IsFamilyInstallerFile(library, name, &version, &build) &&
            EqualNoCase(version, wantedVersion) && EqualNoCase(build, wantedBuild)) {
            chosen = name;
            break;
        }
    }
    if (chosen.empty()) {
        ShowMessage(host, kUnableToSwitch);
        return SwitchResult::NoMatch;
    }
    const std::string target = appFolder + "/" + chosen;
    // The move takes the file out of the library, so after a failed start it remains in the
    // application folder.
    if (!platform::MoveFileEx(library + "/" + chosen, target,
                              platform::kMoveReplaceExisting | platform::kMoveWriteThrough)) {
        ShowMessage(host, kUnableToCopyInstaller);
        return SwitchResult::MoveFailed;
    }
    const int code = platform::ShellExecute("open", target, "", appFolder, platform::kSwShow);
    // Return values of 32 or less are treated as a failed launch, and the code goes into the
    // message, e.g. 2 gives "... Error code - 2".
    if (code <= 32) {
        char text[128];
        std::snprintf(text, sizeof text, kUnableToLaunchInstaller, code);
        ShowMessage(host, text);
        return SwitchResult::StartFailed;
    }
    if (started)
        *started = target;
    return SwitchResult::Started;
}

}  // namespace vx
