/*
 * Holds the manager's record list and its status pass. SetComponents replaces the list with owned
 * copies, UpdateStatus writes each record's status text, and DeleteDownloadCache removes the cache
 * folder.
 */
#include "components/install_manager.h"

#include "components/catalog.h"
#include "components/install_texts.h"
#include "platform/files.h"
#include "platform/folder_tree.h"

namespace vx {

hvInstallManagerBase::hvInstallManagerBase(ui::Host& host, std::string appFolder)
    : m_host(host), m_strAppPath(std::move(appFolder)) {}

hvInstallManagerBase::~hvInstallManagerBase() = default;

int hvInstallManagerBase::SetComponents(unsigned count, const ComponentRecord* records) {
    // A null array is an error only when records are expected; a count of 0 clears the list.
    if (count > 0 && records == nullptr) {
        return -1;
    }
    // The copies are built first and then moved in, so the old list stays in place if building a
    // copy throws.
    std::vector<std::unique_ptr<ComponentRecord>> copies;
    copies.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        copies.push_back(std::make_unique<ComponentRecord>(records[i]));
    }
    m_ppRecords = std::move(copies);
    m_nCount = count;
    return 1;
}

int hvInstallManagerBase::SetComponents(const std::vector<ComponentRecord>& records) {
    return SetComponents(static_cast<unsigned>(records.size()), records.data());
}

int hvInstallManagerBase::RemoveAllComponents() {
    m_ppRecords.clear();
    m_nCount = 0;
    return 1;
}

int hvInstallManagerBase::UpdateStatus() {
    bool allInstalled = true;
    for (auto& record : m_ppRecords) {
        // Records that are not present are never evaluated; only installed ones go through
        // EvaluateComponentStatus.
        std::string status = InstallStatus::kNotInstalled;
        if (IsComponentInstalled(*record)) {
            EvaluateComponentStatus(*record, &status);
        }
        record->SetStatusText(status);
        // Every record is updated, even after an earlier one falls short of Installed.
        allInstalled = allInstalled && status == InstallStatus::kInstalled;
    }
    return allInstalled ? 1 : -1;
}

std::string hvInstallManagerBase::CacheFolder() const {
    return m_strAppPath + "/" + kDownloadCacheFolder;
}

bool DeleteDownloadCache(const std::string& folder) {
    const std::string cache = folder + "/" + kDownloadCacheFolder;
    // A cache folder that doesn't exist counts as already deleted.
    if (!platform::PathExists(cache)) {
        return true;
    }
    return platform::DeleteFolderTree(cache, cache);
}

}  // namespace vx
