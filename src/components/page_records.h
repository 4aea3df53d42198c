#pragma once
// The component records of every page, built in one place from the
// configuration so that the wizard's pages and the command line install the
// same things from the same addresses.
//
// A page passes one RowStrings per record (its name, status and progress
// labels); the record writes the name into the name string and clears the
// progress string. Rows may be left out (fewer RowStrings, or null strings):
// such records then have no page strings.
#include <string>
#include <vector>

#include "components/component_record.h"

namespace vx {

struct InstallerConfig;

// Where the records come from: the application folder (which holds the
// download cache) and the two servers' base addresses.
struct RecordSource {
    std::string appFolder;
    std::string mainServer;
    std::string secondaryServer;
};
RecordSource MakeRecordSource(const std::string& appFolder, const InstallerConfig& config);

struct RowStrings {
    std::string* name = nullptr;
    std::string* status = nullptr;
    std::string* progress = nullptr;
};

// The component pages in the wizard's order, and the two non-component
// records (readme, help archive).
enum class RecordPage {
    Prerequisites,
    CoreComponents,
    Extensions,
    Modules,
    Utilities,
    CameraDrivers,
    Readme,
    Help
};

// The page key ("Prerequisites", "CoreComponents", "Extensions", "Modules",
// "Utilities", "CameraDrivers", "Readme"; the help archive: "Help").
const char* RecordPageKey(RecordPage page);

// The six pages whose records are components, in page order.
const std::vector<RecordPage>& ComponentPages();

// The records of one page, in row order.
std::vector<ComponentRecord> BuildPageRecords(RecordPage page, const RecordSource& source,
                                              const std::vector<RowStrings>& rows = {});

// Cache sub-folders ("%s\%s" of the application folder and one of these).
namespace cache_folders {
inline constexpr const char* kRoot = "_VantorixInstallData";
inline constexpr const char* kHelp = "_VantorixInstallData/_Help";
inline constexpr const char* kPrerequisites = "_VantorixInstallData/Prerequisites";
inline constexpr const char* kRuntime = "_VantorixInstallData/VantorixRuntime";
inline constexpr const char* kSdk = "_VantorixInstallData/VantorixGlimroxSDK";
inline constexpr const char* kPython2D = "_VantorixInstallData/Extensions/Python2D";
inline constexpr const char* kPython3D = "_VantorixInstallData/Extensions/Python3D";
inline constexpr const char* kOpenCV = "_VantorixInstallData/Extensions/OpenCV";
inline constexpr const char* kModules = "_VantorixInstallData/Modules";
inline constexpr const char* kCameraDrivers = "_VantorixInstallData/CameraDrivers";
inline constexpr const char* kUtilities = "_VantorixInstallData/Utilities";
inline constexpr const char* kReadme = "_VantorixInstallData/Readme";
inline constexpr const char* kTutorials = "_VantorixInstallData/Tutorials";
inline constexpr const char* kResources = "_VantorixInstallData/Resources";
}  // namespace cache_folders

}  // namespace vx
