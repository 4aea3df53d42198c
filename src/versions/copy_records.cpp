/*
 * Concatenates each page's records in a fixed order. The tutorials catalog record goes right after
 * the extensions, and the resources catalog record goes last. A record's position in the result
 * therefore depends on this order.
 */
#include "versions/copy_records.h"

#include "content/catalog_lists.h"

namespace vx {

std::vector<ComponentRecord> BuildCopyRecords(const RecordSource& source) {
    std::vector<ComponentRecord> records;
    const auto add = [&](RecordPage page) {
        for (auto& record : BuildPageRecords(page, source))
            records.push_back(std::move(record));
    };
    add(RecordPage::Readme);
    add(RecordPage::Prerequisites);
    add(RecordPage::CoreComponents);
    add(RecordPage::Modules);
    add(RecordPage::CameraDrivers);
    add(RecordPage::Extensions);
    records.push_back(content::MakeCatalogRecord(content::kTutorialsCatalog, source.appFolder,
                                                 source.mainServer));
    add(RecordPage::Utilities);
    records.push_back(content::MakeCatalogRecord(content::kResourcesCatalog, source.appFolder,
                                                 source.mainServer));
    return records;
}

}  // namespace vx
