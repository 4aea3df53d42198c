#pragma once
// Folders of the download servers, as the wizard's records name them.
namespace vx::demo::paths {

inline constexpr const char* kPrerequisites = "/vantorix/files/VantorixPreRequisites/";
inline constexpr const char* kCoreComponents =
    "/vantorix/files/InstallerDownloads/Vantorix9.3/526/";
inline constexpr const char* kPython26 = "/vantorix/files/python 26/";
inline constexpr const char* kOpenCvModules = "/vantorix/files/InstallerDownloads/_Modules/OpenCV/";
inline constexpr const char* kIppModules = "/vantorix/files/InstallerDownloads/_Modules/IPP/";
inline constexpr const char* kBionic = "/files/Python/Modules/Advantech Bionic/";  // secondary
inline constexpr const char* kOtherExtensions = "/vantorix/files/OtherExtensions/";
inline constexpr const char* kTrellon = "/vantorix/Trellon/";
inline constexpr const char* kCameraDriver = "/vantorix/CameraDrivers/SMCameraClient/";
inline constexpr const char* kSdkRepository =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/";
inline constexpr const char* kSoftwareRepository =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/";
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
