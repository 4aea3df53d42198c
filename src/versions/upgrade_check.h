#pragma once
// The start-up check for a newer installer: the server's upgrade
// information, the comparison with the own title, the release notes; and
// the download of the announced installer.
#include <atomic>
#include <functional>
#include <string>

#include "versions/upgrade_checker.h"

namespace vx {

namespace ui {
class Host;
}

inline constexpr const char* kUpgradeInfoFileName = "526UpgradeInfoGlimroxSDK.ini.txt";
inline constexpr const char* kUpgradeInfoFolder =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/";
inline constexpr const char* kUpgradeInfoSection = "Version Upgrade Info";
inline constexpr const char* kOwnInstallerTitle = "Vantorix Glimrox SDK 9.3.0.526 Installer";

inline constexpr int kUpgradeCheckAnnounced = 1;
inline constexpr int kUpgradeInfoNotDownloaded = -7880;
inline constexpr int kNoNewerInstaller = -7881;
inline constexpr int kReleaseNotesNotAvailable = -7882;

inline constexpr const char* kUnableToDownloadNewVersion =
    "Unable to download new version. Please try again";
inline constexpr const char* kNewVersionFolderTitle = "Select Download Directory";
inline constexpr const char* kNewInstallerRecordName = "New Version Installer";
inline constexpr const char* kNewInstallerCategory = "Installer Application";

// Where the check fetches from and how it may be stopped. host, when
// given, asks for credentials when a server wants them.
struct UpgradeCheckSource {
    std::string mainServer;  // scheme and host, no trailing '/'
    const std::atomic<bool>* abort = nullptr;
    ui::Host* host = nullptr;
};

// The upgrade information's address on the main server.
std::string UpgradeInfoUrl(const std::string& mainServer);

// A name from the upgrade information that may become a file name: not
// empty, no separator, not "." or "..", no drive colon.
bool IsPlainFileName(const std::string& name);

// Downloads the upgrade information, compares the latest name with the own
// title (exactly, letter case included), fetches the release notes; fills
// the checker's texts and sets the state 2 on success (returns 1), else
// sets the state 1 and returns -7880, -7881 or -7882. A release-notes name
// that is not a plain file name counts as missing.
int CheckForUpgrade(UpgradeChecker& checker, const UpgradeCheckSource& source);

// The value of key in the upgrade information of the checker's working
// folder ("" when missing).
std::string ReadUpgradeValue(const UpgradeChecker& checker, const char* key);

// DownloadNewInstaller: fetches the announced installer into
// appFolder\_VantorixInstallers (writable application folder) or a folder
// the user picks, through the download dialog and the error choices; then
// calls refreshPage (the sheet's re-activation) and shows the success
// message. False without a message when the information is incomplete, the
// installer name is not a plain file name, no folder was picked, or the
// download did not succeed. *target receives the installer's path.
bool DownloadNewInstaller(ui::Host& host, const UpgradeChecker& checker,
                          const std::string& appFolder, bool appFolderWritable,
                          const std::function<void()>& refreshPage, std::string* target = nullptr);

// The success text of DownloadNewInstaller.
std::string NewInstallerMessage(const std::string& version, const std::string& folder,
                                const std::string& fileName, bool appFolderWritable);

}  // namespace vx
