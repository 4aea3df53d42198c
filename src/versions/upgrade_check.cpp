/*
 * Runs the check for a newer installer in three steps: it downloads the upgrade information into
 * the checker's working folder, compares its latest-version name with the own title, and fetches
 * the release notes that it names. Every read goes through the profile API to that one file in the
 * working folder, so nothing works without a working folder, and DownloadUpgradeInfo must run
 * before any read. CheckForUpgrade writes the checker's texts only when all three steps succeed,
 * and it stores the state last. DownloadNewInstaller reads the same file again to find the
 * installer, and it fetches that installer through the install manager as a one-record component
 * list.
 */
#include "versions/upgrade_check.h"

#include "components/install_manager.h"
#include "engine/small_file_download.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "ui/host.h"
#include "versions/installer_library.h"

namespace vx {

namespace {

constexpr std::uint32_t kValueBuffer = 1024;

std::string ReadValue(const std::string& path, const char* key) {
    std::string value;
    // The empty default makes a missing key read as "".
    platform::GetPrivateProfileString(kUpgradeInfoSection, key, "", &value, kValueBuffer, path);
    return value;
}

std::string InfoPath(const UpgradeChecker& checker) {
    return checker.m_strWorkFolder + "/" + kUpgradeInfoFileName;
}

bool Fetch(const UpgradeChecker& checker, const UpgradeCheckSource& source,
           const std::string& fileName, const std::string& url) {
    // A shared false flag lets the download run when the caller gave no abort flag.
    static const std::atomic<bool> kNever{false};
    const std::atomic<bool>& abort = source.abort ? *source.abort : kNever;
    // Only a positive result from DownloadSmallFile counts as success.
    return DownloadSmallFile(checker.m_strWorkFolder, fileName, abort, url, source.host) > 0;
}

bool DownloadUpgradeInfo(const UpgradeChecker& checker, const UpgradeCheckSource& source) {
    if (checker.m_strWorkFolder.empty())
        return false;
    return Fetch(checker, source, kUpgradeInfoFileName, UpgradeInfoUrl(source.mainServer));
}

bool ReadLatestVersion(const UpgradeChecker& checker, std::string* name, std::string* number) {
    const std::string path = InfoPath(checker);
    if (!platform::PathExists(path))
        return false;
    *name = ReadValue(path, "LatestVersionName");
    // Only exact equality with the own title means nothing newer; any other non-empty name counts
    // as newer, and the numbers are never compared.
    if (name->empty() || *name == kOwnInstallerTitle)
        return false;
    *number = ReadValue(path, "LatestVersionNumber");
    return true;
}

bool FetchReleaseNotes(const UpgradeChecker& checker, const UpgradeCheckSource& source,
                       std::string* localPath) {
    const std::string path = InfoPath(checker);
    const std::string fileName = ReadValue(path, "ReleaseNotesFileName");
    if (fileName.empty() || !IsPlainFileName(fileName))
        return false;
    const std::string folder = ReadValue(path, "ReleaseNotesFilePath");
    if (folder.empty() || checker.m_strWorkFolder.empty())
        return false;
    if (!Fetch(checker, source, fileName, folder + fileName))
        return false;
    *localPath = checker.m_strWorkFolder + "/" + fileName;
    return true;
}

}  // namespace

std::string UpgradeInfoUrl(const std::string& mainServer) {
    return mainServer + kUpgradeInfoFolder + kUpgradeInfoFileName;
}

bool IsPlainFileName(const std::string& name) {
    // "notes.txt" passes, while "../x", "a/b", "a\b" and "C:x" fail, so the name cannot point
    // outside the folder that it is saved in.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

int CheckForUpgrade(UpgradeChecker& checker, const UpgradeCheckSource& source) {
    // Each failure records state 1 so that readers stop waiting, and it leaves the checker's texts
    // as they were.
    if (!DownloadUpgradeInfo(checker, source)) {
        checker.m_nState = UpgradeChecker::kStateNothingNewer;
        return kUpgradeInfoNotDownloaded;
    }
    std::string name;
    std::string number;
    if (!ReadLatestVersion(checker, &name, &number)) {
        checker.m_nState = UpgradeChecker::kStateNothingNewer;
        return kNoNewerInstaller;
    }
    std::string notes;
    if (!FetchReleaseNotes(checker, source, &notes)) {
        checker.m_nState = UpgradeChecker::kStateNothingNewer;
        return kReleaseNotesNotAvailable;
    }
    checker.m_strReleaseNotesFile = notes;
    checker.m_strCurrentVersionName = kOwnInstallerTitle;
    checker.m_strLatestVersionName = name;
    checker.m_strLatestVersionNumber = number;
    // The texts are complete before a reader can see the state 2.
    checker.m_nState = UpgradeChecker::kStateNewerAvailable;
    return kUpgradeCheckAnnounced;
}

std::string ReadUpgradeValue(const UpgradeChecker& checker, const char* key) {
    return ReadValue(InfoPath(checker), key);
}

std::string NewInstallerMessage(const std::string& version, const std::string& folder,
                                const std::string& fileName, bool appFolderWritable) {
    std::string text = "Successfully downloaded the new installer version " + version + ".\n" +
                       folder + "/" + fileName;
    if (appFolderWritable) {
        text +=
            "\n\nPlease go to the 'Home' page of this wizard and select the new installer "
            "version " +
            version + " to switch to the new installer.";
    }
    return text;
}

bool DownloadNewInstaller(ui::Host& host, const UpgradeChecker& checker,
                          const std::string& appFolder, bool appFolderWritable,
                          const std::function<void()>& refreshPage, std::string* target) {
    if (checker.m_strWorkFolder.empty() || !platform::PathExists(InfoPath(checker)))
        return false;
    const std::string fileName = ReadUpgradeValue(checker, "InstallerFileName");
    // The name is checked before downloading because it becomes a file name in the target folder.
    if (fileName.empty() || !IsPlainFileName(fileName))
        return false;
    const std::string folder = ReadUpgradeValue(checker, "InstallerFilePath");
    if (folder.empty())
        return false;
    const std::string version = ReadUpgradeValue(checker, "LatestVersionNumber");

    std::string targetFolder;
    // A writable application folder sends the download into the library, where FillInstallerList
    // will find it; otherwise the user picks a folder, and cancelling ends quietly.
    if (appFolderWritable) {
        targetFolder = InstallerLibraryFolder(appFolder);
    } else if (!host.BrowseForFolder(kNewVersionFolderTitle, &targetFolder) ||
               targetFolder.empty()) {
        return false;
    }
    std::string nameText;
    std::string statusText;
    std::string progressText;
    // The record's name, status and progress texts point at these locals, which outlive the
    // manager.
    const ComponentRecord record(kNewInstallerRecordName, folder + fileName, fileName, "",
                                 targetFolder, false, false, &nameText, &statusText, &progressText,
                                 kNewInstallerCategory);
    hvInstallManagerBase manager(host, appFolder);
    manager.SetComponents(1, &record);
    bool ignoreAll = false;
    // Fewer than one downloaded component counts as failure.
    if (manager.DownloadAllComponents(false, &ignoreAll) < 1)
        return false;
    // The page is refreshed before the message, so the new installer can already appear in the
    // list.
    if (refreshPage)
        refreshPage();
    if (target)
        *target = targetFolder + "/" + fileName;
    host.MessageBox(NewInstallerMessage(version, targetFolder, fileName, appFolderWritable),
                    ui::kAppTitle, ui::Buttons::Ok);
    return true;
}

}  // namespace vx
