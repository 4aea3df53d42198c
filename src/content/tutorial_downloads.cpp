/*
 * Turns each section of a cached tutorials catalog into a download record and hands the list to an
 * install manager. Sections whose URL yields no file name through ItemFileName are skipped; the
 * rest share one cache folder, category and the caller's labels.
 */
#include "content/tutorial_downloads.h"

#include <vector>

#include "components/install_manager.h"
#include "content/catalog_lists.h"
#include "content/catalog_reader.h"
#include "content/item_download.h"
#include "platform/files.h"

namespace vx::content {

int ListTutorialDownloads(const ComponentRecord& catalogRecord, hvInstallManagerBase* manager,
                          const RowStrings& labels) {
    if (manager == nullptr) {
        return -1;
    }
    const std::string path = catalogRecord.m_strDownloadFolder + "/" + catalogRecord.m_strFileName;
    if (!platform::PathExists(path)) {
        return -1;
    }
    std::vector<ComponentRecord> records;
    for (const std::string& section : ReadCatalogSections(path)) {
        const std::string caption = ReadCatalogValue(path, section, "Caption");
        const std::string url = ReadCatalogValue(path, section, "URL");
        std::string fileName;
        if (!ItemFileName(url, &fileName)) {
            continue;  // no separator, or no usable file name after it
        }
        records.emplace_back(
            caption, url, fileName, "", CatalogCacheFolder(kTutorialsCatalog, manager->AppFolder()),
            false, false, labels.name, labels.status, labels.progress, kTutorialsCatalog.category);
    }
    // The old records are removed even when no section qualified, which empties the manager;
    // SetComponents is called only with at least one record.
    manager->RemoveAllComponents();
    if (!records.empty()) {
        manager->SetComponents(records);
    }
    return 1;
}

}  // namespace vx::content
