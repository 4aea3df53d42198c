/*
 * Builds an installer copy. The caller's select callback marks entries in the category list. The
 * selected component records are then downloaded through the main manager, followed by the
 * tutorials of a selected tutorials catalog and the help files. All steps share one ignoreAll
 * flag, so Ignore All chosen in one step also holds in the later ones. Returns 0 when selection is
 * cancelled, -1 at the first failed step and 1 otherwise.
 */
#include "versions/installer_copy.h"

#include <vector>

#include "components/install_manager.h"
#include "components/manager_operation.h"
#include "content/tutorial_downloads.h"
#include "versions/help_files.h"

namespace vx {

namespace {

// Null when the category or the entry is missing, or when the entry's selected field is 0.
const DownloadCategoryItem* SelectedEntry(const DownloadCategoryList& list, const char* category,
                                          const char* name) {
    const DownloadCategory* found = FindCategory(list, category);
    const DownloadCategoryItem* item = found ? FindCategoryItem(*found, name) : nullptr;
    return item && item->selected ? item : nullptr;
}

// Step 5: every tutorial of the catalog just downloaded.
int CopyTutorials(hvInstallManagerBase& manager, const DownloadCategoryItem& catalogEntry,
                  bool* ignoreAll) {
    // A catalog entry whose index lies outside the manager's records is skipped and counts as
    // success.
    if (catalogEntry.recordIndex < 0 ||
        catalogEntry.recordIndex >= static_cast<int>(manager.Count())) {
        return 1;
    }
    std::string name;
    std::string status;
    std::string progress;
    // The tutorials go into a separate manager with the same host and folder. The three strings
    // above are its row strings, and they outlive it because they are declared first.
    hvInstallManagerBase tutorials(manager.Host(), manager.AppFolder());
    // A catalog that lists no tutorials counts as success.
    if (content::ListTutorialDownloads(manager.Record(catalogEntry.recordIndex), &tutorials,
                                       {&name, &status, &progress}) <= 0) {
        return 1;
    }
    return RunManagerOperation(tutorials,
                               [&] { return tutorials.DownloadAllComponents(false, ignoreAll); });
}

}  // namespace

int CreateInstallerCopy(hvInstallManagerBase& manager, DownloadCategoryList& list, HelpFiles& help,
                        const SelectComponents& select) {
    if (!select || !select(list))
        return 0;
    manager.DeleteOldDownloads(true, false);

    std::vector<int> indexes;
    for (const auto& category : list.categories) {
        for (const auto& item : category.items) {
            // The help entry (recordIndex -1) is skipped, and at most manager.Count() indexes are
            // kept: with 3 records and 5 selected entries, the first 3 in category order remain.
            if (item.selected && item.recordIndex >= 0 && indexes.size() < manager.Count()) {
                indexes.push_back(item.recordIndex);
            }
        }
    }
    bool ignoreAll = false;
    if (!indexes.empty()) {
        const int result = RunManagerOperation(manager, [&] {
            return manager.DownloadComponents(indexes.data(), static_cast<int>(indexes.size()),
                                              false, &ignoreAll);
        });
        // A failed or stopped download ends the copy before the tutorials and help files.
        if (result <= 0)
            return -1;
    }
    // The catalog record itself was downloaded with the indexes above; here its tutorials follow.
    if (const auto* catalog = SelectedEntry(list, kTutorialsCategory, kTutorialsCatalogEntry)) {
        if (CopyTutorials(manager, *catalog, &ignoreAll) < 1)
            return -1;
    }
    if (SelectedEntry(list, kHelpFilesName, kHelpFilesName)) {
        // force is true, so the old help folder and archive are removed before the new download.
        if (help.PrepareHelpFiles(true, &ignoreAll) < 1)
            return -1;
    }
    return 1;
}

}  // namespace vx
