/*
 * Derives a catalog list's cache folder below the application folder, its cached file path, and
 * the component record that downloads it from the main server into that folder.
 */
#include "content/catalog_lists.h"

namespace vx::content {

std::string CatalogCacheFolder(const CatalogList& list, const std::string& appFolder) {
    return appFolder + "/" + list.cacheFolder;
}

std::string CatalogPath(const CatalogList& list, const std::string& appFolder) {
    return CatalogCacheFolder(list, appFolder) + "/" + list.fileName;
}

ComponentRecord MakeCatalogRecord(const CatalogList& list, const std::string& appFolder,
                                  const std::string& mainServer, const RowStrings& labels) {
    // The URL is mainServer, then serverFolder with its own leading and trailing '/', then the
    // file name.
    return ComponentRecord(list.recordName, mainServer + list.serverFolder + list.fileName,
                           list.fileName, "", CatalogCacheFolder(list, appFolder), false, true,
                           labels.name, labels.status, labels.progress, list.category);
}

}  // namespace vx::content
