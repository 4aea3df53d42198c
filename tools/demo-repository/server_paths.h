#pragma once
// Folders of the download servers that hold more than the files of the
// component records (those are found with RecordServerPath).
#include "components/server_folders.h"

namespace vx::demo::paths {

// The folders of the readme and help records; the catalogs and the upgrade
// file are kept beside them.
inline constexpr const char* kSdkRepository = server_folders::kReadme;
inline constexpr const char* kSoftwareRepository = server_folders::kHelp;
// Folders of the demo's own choosing (named only by catalogs and the upgrade file).
inline constexpr const char* kTutorials =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/Tutorials/";
inline constexpr const char* kResources =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/Resources/";
inline constexpr const char* kWebPages = "/vantorix/web/";
inline constexpr const char* kNewerSdkRepository =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/540/VantorixGlimroxSDK/";
inline constexpr const char* kNewerInstaller =
    "/vantorix/files/InstallerDownloads/Vantorix9.3/540/";

}  // namespace vx::demo::paths
