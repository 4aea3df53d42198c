#pragma once
// The folders of the download servers that the component records name,
// each a server path with its leading and trailing '/'.
namespace vx::server_folders {

inline constexpr const char* kPrerequisites = "/vantorix/files/VantorixPreRequisites/";
inline constexpr const char* kCore = "/vantorix/files/InstallerDownloads/Vantorix9.3/526/";
inline constexpr const char* kPython26 = "/vantorix/files/python 26/";
inline constexpr const char* kOpenCVModule = "/vantorix/files/InstallerDownloads/_Modules/OpenCV/";
inline constexpr const char* kIppModule = "/vantorix/files/InstallerDownloads/_Modules/IPP/";
inline constexpr const char* kBionic = "/files/Python/Modules/Advantech Bionic/";  // secondary
inline constexpr const char* kOtherExtensions = "/vantorix/files/OtherExtensions/";
inline constexpr const char* kTrellon = "/vantorix/Trellon/";
inline constexpr const char* kSmCamera = "/vantorix/CameraDrivers/SMCameraClient/";
inline constexpr const char* kReadme =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/";
inline constexpr const char* kHelp =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/";

}  // namespace vx::server_folders
