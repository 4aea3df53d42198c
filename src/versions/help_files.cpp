/*
 * HelpFiles owns an install manager whose only record is the help archive, and it manages the help
 * folder under the application folder. PrepareHelpFiles removes old files when forced, downloads
 * the archive through the manager, unpacks it into the record's download folder and deletes the
 * archive. All paths are built from appFolder_, so an empty application folder makes both
 * operations return failure codes without touching the disk.
 */
#include "versions/help_files.h"

#include "components/install_manager.h"
#include "engine/unzipper.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "ui/host.h"

namespace vx {

HelpFiles::HelpFiles(ui::Host& host, const RecordSource& source)
    : host_(host),
      appFolder_(source.appFolder),
      manager_(std::make_unique<hvInstallManagerBase>(host, source.appFolder)) {
    manager_->SetComponents(
        BuildPageRecords(RecordPage::Help, source, {RowStrings{&name_, &status_, &progress_}}));
}

HelpFiles::~HelpFiles() = default;

std::string HelpFiles::HelpFolder() const {
    return appFolder_ + "/" + cache_folders::kHelp;
}

std::string HelpFiles::StartPage() const {
    return HelpFolder() + "/" + kHelpBookFolder + "/index.htm";
}

std::string HelpFiles::ArchivePath() const {
    // Record 0 is the help archive, the manager's only record.
    const ComponentRecord& record = manager_->Record(0);
    return record.m_strDownloadFolder + "/" + record.m_strFileName;
}

std::string HelpFiles::Address(const std::string& pageKey) const {
    return StartPage() + "#Page=" + pageKey;
}

int HelpFiles::DeleteHelpFiles(bool alsoArchive) {
    // Without an application folder there is no help folder to touch.
    if (appFolder_.empty())
        return kHelpRemoveFailed;
    const std::string folder = HelpFolder();
    // The folder is passed as its own required text, so it always contains it. A folder still
    // present afterwards counts as failure, whatever the call returned.
    if (!platform::DeleteFolderTree(folder, folder) || platform::PathExists(folder)) {
        host_.MessageBox(kHelpDeleteFailed, ui::kAppTitle, ui::Buttons::Ok);
        return kHelpRemoveFailed;
    }
    const std::string archive = ArchivePath();
    // The archive is touched only after the folder is gone; a missing archive is not an error.
    if (alsoArchive && platform::PathExists(archive)) {
        platform::SetArchiveAttribute(archive);
        platform::DeleteFile(archive);
    }
    return kHelpReady;
}

int HelpFiles::PrepareHelpFiles(bool force, bool* ignoreAll) {
    if (appFolder_.empty())
        return kHelpDownloadFailed;
    // DeleteHelpFiles returns 1 or -1, so < 1 means the removal failed.
    if (force && DeleteHelpFiles(true) < 1)
        return kHelpRemoveFailed;
    // An existing start page means the help is already unpacked, so nothing is downloaded.
    if (platform::PathExists(StartPage()))
        return kHelpReady;
    // Clears leftovers such as a folder without a start page or a stale archive before the
    // download; the result is not checked.
    DeleteHelpFiles(true);
    if (manager_->DownloadAllComponents(false, ignoreAll) < 1)
        return kHelpDownloadFailed;
    const std::string archive = ArchivePath();
    // When no archive exists after the download, unpacking is skipped and the result is still
    // kHelpReady.
    if (platform::PathExists(archive)) {
        if (!CUnzipper::ExtractArchive(archive, manager_->Record(0).m_strDownloadFolder)) {
            host_.MessageBox(kHelpExtractFailed, ui::kAppTitle, ui::Buttons::Ok);
            return kHelpExtractFailedCode;
        }
        // After a successful unpack only the extracted files remain.
        platform::SetArchiveAttribute(archive);
        platform::DeleteFile(archive);
    }
    return kHelpReady;
}

}  // namespace vx
