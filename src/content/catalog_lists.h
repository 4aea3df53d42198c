#pragma once
// The two catalog lists of online content: where each lies on the main
// download server and in the download cache, and the record through which
// a page (or the installer copy) downloads it.
#include <string>

#include "components/component_record.h"
#include "components/page_records.h"

namespace vx::content {

struct CatalogList {
    const char* fileName;
    const char* serverFolder;  // on the main download server
    const char* cacheFolder;   // below the application folder
    const char* recordName;
    const char* category;  // of the catalog record and of the item records
};

inline constexpr CatalogList kTutorialsCatalog = {
    "526Glimroxtutorials.ini.txt",
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/",
    "_VantorixInstallData/Tutorials", "Vantorix Glimrox SDK Tutorials", "Tutorials"};

inline constexpr CatalogList kResourcesCatalog = {
    "526resorces.ini.txt",
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/",
    "_VantorixInstallData/Resources", "Vantorix Vision Resources", "Resources"};

// "%s\%s" of the application folder and the list's cache folder.
std::string CatalogCacheFolder(const CatalogList& list, const std::string& appFolder);
// The catalog in the cache: the cache folder and the file name.
std::string CatalogPath(const CatalogList& list, const std::string& appFolder);

// The catalog record: always downloaded afresh, download-only, with the
// given (unshown) label strings.
ComponentRecord MakeCatalogRecord(const CatalogList& list, const std::string& appFolder,
                                  const std::string& mainServer, const RowStrings& labels = {});

}  // namespace vx::content
