/*
 * Holds one fixed table of components per record page and turns a table, the application folder,
 * the two server addresses and the page's saved row texts into ComponentRecords. PageEntries picks
 * the table; BuildPageRecords walks it in order, pairing entry i with saved row i. Each download
 * address is built from the chosen server, the server folder and the file name, and each cache
 * folder lies beneath the application folder. RecordPageKey gives a page's text key and
 * ComponentPages the pages that list components.
 */
#include "components/page_records.h"

#include "components/component_names.h"
#include "components/installer_config.h"
#include "components/server_folders.h"

namespace vx {

namespace {

// Which configured server a row downloads from; only the Bionic API row uses Secondary.
enum class Server { Main, Secondary };

// One row of a page's component table.
struct RecordEntry {
    const char* name;
    // Both the name of the downloaded file and the last part of its address.
    const char* fileName;
    Server server;
    // Joined between the server and the file name with no separator added.
    const char* serverFolder;
    // Handed to the record unchanged; most non-empty values carry their own spaces.
    const char* arguments;
    // A folder name beneath the application folder.
    const char* cacheFolder;
    bool msi;
    // Set only for the readme and help rows.
    bool alwaysDownload;
    const char* category;
};

constexpr const char* kExtensions = "Recommended Vantorix Extensions";
constexpr const char* kModulesCategory = "Optional Vantorix Modules";
constexpr const char* kUtilitiesCategory = "Optional Utility Software";

const std::vector<RecordEntry>& PageEntries(RecordPage page) {
    using namespace cache_folders;
    namespace folders = server_folders;
    // Built once on first call. Row order matters: BuildPageRecords pairs entries with saved row
    // strings by index, so reordering a table moves saved names, statuses and progress onto other
    // components.
    static const std::vector<RecordEntry> prerequisites = {
        {names::kVc2005, "vc2005sp1 - redist_x86.exe", Server::Main, folders::kPrerequisites,
         " /q:a ", kPrerequisites, false, false, "Prerequisites"},
        {names::kVc2008, "vc2008sp1 - redist_x86.exe", Server::Main, folders::kPrerequisites,
         " /q:a ", kPrerequisites, false, false, "Prerequisites"},
        {names::kDotNet2, "dotnetfx_2.0.50727.42.exe", Server::Main, folders::kPrerequisites, " ",
         kPrerequisites, false, false, "Prerequisites"},
        {names::kWindowsInstaller31, "WindowsInstaller-KB893803-v2-x86.exe", Server::Main,
         folders::kPrerequisites, " ", kPrerequisites, false, false, "Prerequisites"},
    };
    static const std::vector<RecordEntry> core = {
        {names::kRuntime, "VantorixRuntime_9_3_0_526_ReDist_120825.exe", Server::Main,
         folders::kCore, " ", kRuntime, false, false, "Core Components"},
        {names::kSdk, "VantorixGlimroxSDK_9_3_0_526_120825.exe", Server::Main, folders::kCore, " ",
         kSdk, false, false, "Core Components"},
    };
    static const std::vector<RecordEntry> extensions = {
        {names::kPython266, "python-2.6.6.msi", Server::Main, folders::kPython26, "", kPython2D,
         true, false, kExtensions},
        {names::kPywin32, "pywin32-216.win32-py2.6.exe", Server::Main, folders::kPython26,
         " /quiet ", kPython2D, false, false, kExtensions},
        {names::kPyserial, "pyserial-py3k-2.5-rc1.win32.exe", Server::Main, folders::kPython26,
         " /quiet ", kPython2D, false, false, kExtensions},
        {names::kScipy, "scipy-0.9.0-win32-superpack-python2.6.exe", Server::Main,
         folders::kPython26, " /quiet ", kPython3D, false, false, kExtensions},
        {names::kNumpy, "numpy-1.6.1-win32-superpack-python2.6.exe", Server::Main,
         folders::kPython26, " /quiet ", kPython3D, false, false, kExtensions},
        {names::kOpenCV11, "OpenCV_1.1pre1a.exe", Server::Main, folders::kPython26, " /silent",
         kOpenCV, false, false, kExtensions},
        {names::kCtypesOpenCV, "ctypes-opencv-0.8.0.win32-py26.exe", Server::Main,
         folders::kPython26, " /quiet ", kOpenCV, false, false, kExtensions},
        {names::kOpenCV231, "OpenCV2.3.1_build_x86_vc10_bin.zip", Server::Main, folders::kPython26,
         "", kOpenCV, false, false, kExtensions},
        {names::kOpenCV242, "OpenCV2.4.2_bin.zip", Server::Main, folders::kOpenCVModule, "",
         kOpenCV, false, false, kExtensions},
    };
    static const std::vector<RecordEntry> modules = {
        {names::kIpp, "Vantorix_9.3.0.524_IPP.zip", Server::Main, folders::kIppModule, "", kModules,
         false, false, kModulesCategory},
        {names::kBionicApi, "bionicapi-1.0.0.3.zip", Server::Secondary, folders::kBionic, "",
         kModules, false, false, kModulesCategory},
    };
    static const std::vector<RecordEntry> utilities = {
        {names::kWatchdog, "Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe", Server::Main,
         folders::kOtherExtensions, " /passive ", kUtilities, false, false, kUtilitiesCategory},
        {names::kTightVnc, "tightvnc-2.5.2-setup-32bit.msi", Server::Main,
         folders::kOtherExtensions, "", kUtilities, true, false, kUtilitiesCategory},
        {names::kTrellon, "Trellon_1.0.0.1(3587).zip", Server::Main, folders::kTrellon, "",
         kUtilities, false, false, kUtilitiesCategory},
    };
    static const std::vector<RecordEntry> cameraDrivers = {
        {names::kSmCameraDriver, "SMCameraClient-1.0.0.5.zip", Server::Main, folders::kSmCamera, "",
         kCameraDrivers, false, false, "Optional Camera Drivers"},
    };
    static const std::vector<RecordEntry> readme = {
        {"Readme Notes", "526readmeGlimroxSDK.rtf", Server::Main, folders::kReadme, "", kReadme,
         false, true, "Readme Notes"},
    };
    static const std::vector<RecordEntry> help = {
        {"526help.zip", "526help.zip", Server::Main, folders::kHelp, "", kRoot, false, true,
         "Help Files"},
    };
    // Every enumerator has a case; the return after the switch is reached only for a value outside
    // the enum.
    switch (page) {
        case RecordPage::Prerequisites:
            return prerequisites;
        case RecordPage::CoreComponents:
            return core;
        case RecordPage::Extensions:
            return extensions;
        case RecordPage::Modules:
            return modules;
        case RecordPage::Utilities:
            return utilities;
        case RecordPage::CameraDrivers:
            return cameraDrivers;
        case RecordPage::Readme:
            return readme;
        case RecordPage::Help:
            return help;
    }
    return help;
}

}  // namespace

RecordSource MakeRecordSource(const std::string& appFolder, const InstallerConfig& config) {
    // Copies only the application folder and the two server addresses; products, machine root and
    // time-outs play no part in records.
    return RecordSource{appFolder, config.mainServer, config.secondaryServer};
}

// Like PageEntries, the text after the switch is reached only for a value outside the enum.
const char* RecordPageKey(RecordPage page) {
    switch (page) {
        case RecordPage::Prerequisites:
            return "Prerequisites";
        case RecordPage::CoreComponents:
            return "CoreComponents";
        case RecordPage::Extensions:
            return "Extensions";
        case RecordPage::Modules:
            return "Modules";
        case RecordPage::Utilities:
            return "Utilities";
        case RecordPage::CameraDrivers:
            return "CameraDrivers";
        case RecordPage::Readme:
            return "Readme";
        case RecordPage::Help:
            return "Help";
    }
    return "";
}

// Six of the eight pages; Readme and Help are not among them.
const std::vector<RecordPage>& ComponentPages() {
    static const std::vector<RecordPage> pages = {
        RecordPage::Prerequisites, RecordPage::CoreComponents, RecordPage::Extensions,
        RecordPage::Modules,       RecordPage::Utilities,      RecordPage::CameraDrivers};
    return pages;
}

std::vector<ComponentRecord> BuildPageRecords(RecordPage page, const RecordSource& source,
                                              const std::vector<RowStrings>& rows) {
    std::vector<ComponentRecord> records;
    const auto& entries = PageEntries(page);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordEntry& entry = entries[i];
        // Missing rows at the end give empty strings and extra rows are ignored: with the nine
        // extension entries and seven saved rows, the last two records start with empty name,
        // status and progress.
        const RowStrings row = i < rows.size() ? rows[i] : RowStrings{};
        const std::string& server =
            entry.server == Server::Main ? source.mainServer : source.secondaryServer;
        // Example: the Python row gets the address main server + folders::kPython26 +
        // "python-2.6.6.msi", the cache folder appFolder + "/" + kPython2D, msi true and
        // always-download false.
        records.emplace_back(
            entry.name, server + entry.serverFolder + entry.fileName, entry.fileName,
            entry.arguments, source.appFolder + "/" + entry.cacheFolder, entry.msi,
            entry.alwaysDownload, row.name, row.status, row.progress, entry.category);
    }
    return records;
}

}  // namespace vx
