#include "content/tutorial_actions.h"

#include <cstdio>

#include "content/catalog_lists.h"
#include "content/item_download.h"
#include "engine/unzipper.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/reparse_point.h"
#include "platform/shell.h"
#include "ui/host.h"

namespace vx::content {

TutorialActions::TutorialActions(ui::Host& host, std::string appFolder)
    : m_host(host), m_strAppPath(std::move(appFolder)) {
    ComputeFolders();
}

bool TutorialActions::ComputeFolders() {
    return GetContentFolders(&m_folders);
}

int TutorialActions::Fail(const std::string& text) {
    m_host.MessageBox(text, ui::kAppTitle, ui::Buttons::Ok);
    return -1;
}

bool TutorialActions::IsInstalled(const TutorialItem& item) {
    const std::string document = TutorialDocument(m_folders, item);
    return !document.empty() && platform::PathExists(document);
}

int TutorialActions::Install(const TutorialItem& item) {
    ComputeFolders();
    // A folder name that would not stay inside the Tutorials folder is never
    // written into: nothing is downloaded for it.
    if (TutorialFolder(m_folders, item).empty() && HasUrlSeparator(item.url)) {
        return Fail(tutorial_texts::kExtract);
    }
    std::string archive;
    const int result =
        DownloadItem(m_host,
                     {item.caption, item.url, CatalogCacheFolder(kTutorialsCatalog, m_strAppPath),
                      kTutorialsCatalog.category, tutorial_texts::kParse},
                     &archive);
    if (result != 1 || !platform::PathExists(archive)) {
        return -1;
    }
    ComputeFolders();
    const std::string folder = TutorialFolder(m_folders, item);
    if (folder.empty()) {
        return Fail(tutorial_texts::kExtract);
    }
    platform::CreateFolderPath(m_folders.profiles);
    platform::CreateFolderPath(m_folders.tutorials);
    // Extraction never writes through a link that already lies where the
    // tutorial's files go.
    if (platform::IsReparsePoint(m_folders.tutorials) || platform::IsReparsePoint(folder)) {
        return Fail(tutorial_texts::kExtract);
    }
    platform::CreateFolderPath(folder);
    if (!CUnzipper::ExtractArchive(archive, folder)) {
        // The cached archive is broken: the next install fetches it again.
        platform::SetArchiveAttribute(archive);
        platform::DeleteFile(archive);
        return Fail(tutorial_texts::kExtract);
    }
    return 1;
}

int TutorialActions::Browse(const TutorialItem& item) {
    ComputeFolders();
    const std::string folder = TutorialFolder(m_folders, item);
    const int result = platform::ShellExecute("open", folder, "", folder, platform::kSwShow);
    if (result <= 32) {
        char text[96];
        std::snprintf(text, sizeof text, tutorial_texts::kBrowse, result);
        return Fail(text);
    }
    return 1;
}

int TutorialActions::Remove(const TutorialItem& item) {
    ComputeFolders();
    // A tutorial without a profile name has no profile folder: the Profiles
    // folder itself is never removed. A profile or folder name that would
    // leave its content folder is refused.
    if (!item.profileName.empty()) {
        const std::string profile = ProfileFolder(m_folders, item);
        if (profile.empty() || !platform::DeleteFolderTree(profile, profile)) {
            return Fail(tutorial_texts::kRemove);
        }
    }
    const std::string folder = TutorialFolder(m_folders, item);
    if (folder.empty() || !platform::DeleteFolderTree(folder, folder)) {
        return Fail(tutorial_texts::kRemove);
    }
    return 1;
}

int TutorialActions::OpenPdf(const TutorialItem& item) {
    ComputeFolders();
    const std::string document = TutorialDocument(m_folders, item);
    if (platform::ShellExecute("open", document, "", "", platform::kSwShow) <= 32) {
        return Fail(tutorial_texts::kPdf);
    }
    return 1;
}

int TutorialActions::Run(int action, const TutorialItem& item) {
    switch (action) {
        case kActionInstall:
            return Install(item);
        case kActionBrowse:
            return Browse(item);
        case kActionRemove:
            return Remove(item);
        case kActionPdf:
            return OpenPdf(item);
        default:
            return Fail(tutorial_texts::kUnexpected);
    }
}

}  // namespace vx::content
