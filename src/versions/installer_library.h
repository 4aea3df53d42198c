#pragma once
// The installer library: installers of this product family kept in
// "_VantorixInstallers" beside the running one, their identities, the list
// the welcome page shows, and switching to another installer.
#include <functional>
#include <string>
#include <vector>

namespace vx {

namespace ui {
class Host;
}

inline constexpr const char* kInstallerLibraryFolder = "_VantorixInstallers";
inline constexpr const char* kInstallerFamilyPrefix = "VantorixGlimroxSDK";
inline constexpr const char* kOwnInstallerFileName =
    "VantorixGlimroxSDK_9_3_0_526_Installer_120825.exe";
inline constexpr const char* kCurrentlyUsedVersion = "Currently used version";
inline constexpr unsigned kTidyPauseMs = 5000;

inline constexpr const char* kUnableToSwitch =
    "Error: Unable to switch to the selected installer. Please try again.";
inline constexpr const char* kUnableToCopyInstaller =
    "Error: Unable to copy the selected installer file. Please try again.";
inline constexpr const char* kUnableToLaunchInstaller =
    "Unable to launch the selected installer. Error code - %d";

// "%s\%s" of the application folder and "_VantorixInstallers".
std::string InstallerLibraryFolder(const std::string& appFolder);

// The name tests of a family installer: ends in ".exe", contains
// "Installer", begins with "VantorixGlimroxSDK" (all case-sensitive).
bool IsFamilyInstallerName(const std::string& fileName);

// The identity from the file's version resource: the file version
// "%d.%d.%d.%d" and, when the private-build flag is set, the private build
// of the first translation. 1 on success, -1 on failure (both emptied
// first).
int ReadInstallerVersion(const std::string& path, std::string* version, std::string* privateBuild);

// A regular file (not a folder, not a link) with a family name and a
// readable identity.
bool IsFamilyInstallerFile(const std::string& folder, const std::string& fileName,
                           std::string* version = nullptr, std::string* privateBuild = nullptr);

// The folder of a path: up to its last '/' or '\'.
std::string FolderOf(const std::string& path);

// Moves every other family installer of the running installer's folder into
// the library (never replacing one there). Before the first move: the
// please-wait notice for pauseMs. Returns the number of files moved.
int TidyInstallerLibrary(ui::Host& host, const std::string& ownPath,
                         unsigned pauseMs = kTidyPauseMs);

// The installer-version list: entries in sorted text order (without regard
// to case), the running installer's entry, and the entry selected.
struct InstallerList {
    std::vector<std::string> entries;
    std::string currentText;
    int selected = -1;
};

// "%s (%s)", or the version alone for a library file without private build.
std::string InstallerEntryText(const std::string& version, const std::string& privateBuild,
                               bool running);

InstallerList FillInstallerList(const std::string& ownPath, const std::string& appFolder);

// The entry that stands for the running installer again: the first whose
// text begins with the current text (without regard to case); -1 if none.
int FindCurrentEntry(const InstallerList& list);

enum class SwitchResult { NothingToDo, NoMatch, MoveFailed, StartFailed, Started };

// Switches to the library installer of the entry: moves it into the
// application folder and starts it (verb "open", working folder the
// application folder). The three failures are shown through host; the
// caller selects the current entry again after them, and closes the
// running wizard after Started.
SwitchResult SwitchInstaller(ui::Host& host, const std::string& appFolder,
                             const std::string& entryText, std::string* started = nullptr);

}  // namespace vx
