// The records each page builds from the configuration.
#include <gtest/gtest.h>

#include "components/component_names.h"
#include "components/installer_config.h"
#include "components/page_records.h"

namespace vx {
namespace {

// App folder, main server and secondary server, in that order; only the Bionic row uses the
// secondary one.
const RecordSource kSource{"/app", "http://main:1", "http://second:2"};

// The six component pages hold 4 + 2 + 9 + 2 + 3 + 1 = 21 records; Readme and Help build one row
// each and are left out of both counts.
TEST(PageRecords, EveryPageBuildsItsRowsInOrder) {
    struct Case {
        RecordPage page;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {RecordPage::Prerequisites,
         {names::kVc2005, names::kVc2008, names::kDotNet2, names::kWindowsInstaller31}},
        {RecordPage::CoreComponents, {names::kRuntime, names::kSdk}},
        {RecordPage::Extensions,
         {names::kPython266, names::kPywin32, names::kPyserial, names::kScipy, names::kNumpy,
          names::kOpenCV11, names::kCtypesOpenCV, names::kOpenCV231, names::kOpenCV242}},
        {RecordPage::Modules, {names::kIpp, names::kBionicApi}},
        {RecordPage::Utilities, {names::kWatchdog, names::kTightVnc, names::kTrellon}},
        {RecordPage::CameraDrivers, {names::kSmCameraDriver}},
        {RecordPage::Readme, {"Readme Notes"}},
        {RecordPage::Help, {"526help.zip"}},
    };
    std::size_t components = 0;
    for (const auto& c : cases) {
        std::vector<std::string> built;
        for (const auto& record : BuildPageRecords(c.page, kSource))
            built.push_back(record.m_strName);
        // The page's key is added to a failure so the page whose rows differ can be told apart.
        EXPECT_EQ(built, c.names) << RecordPageKey(c.page);
        if (c.page != RecordPage::Readme && c.page != RecordPage::Help)
            components += built.size();
    }
    EXPECT_EQ(components, 21u);
    EXPECT_EQ(ComponentPages().size(), 6u);
}

// Each case checks one row of a page; the argument strings keep their leading and trailing spaces
// exactly as the tables hold them.
TEST(PageRecords, FieldsComeFromTheTablesAndTheServers) {
    struct Case {
        RecordPage page;
        int row;
        std::string url, fileName, arguments, folder;
        bool msi, always;
        std::string category;
    };
    // Main server rows start with /vantorix, the secondary server row does not; only the Readme
    // and Help rows always download, and Help goes to the cache root itself.
    const std::vector<Case> cases = {
        {RecordPage::Prerequisites, 0,
         "http://main:1/vantorix/files/VantorixPreRequisites/vc2005sp1 - redist_x86.exe",
         "vc2005sp1 - redist_x86.exe", " /q:a ", "/app/_VantorixInstallData/Prerequisites", false,
         false, "Prerequisites"},
        {RecordPage::CoreComponents, 1,
         "http://main:1/vantorix/files/InstallerDownloads/Vantorix9.3/526/"
         "VantorixGlimroxSDK_9_3_0_526_120825.exe",
         "VantorixGlimroxSDK_9_3_0_526_120825.exe", " ",
         "/app/_VantorixInstallData/VantorixGlimroxSDK", false, false, "Core Components"},
        {RecordPage::Extensions, 0, "http://main:1/vantorix/files/python 26/python-2.6.6.msi",
         "python-2.6.6.msi", "", "/app/_VantorixInstallData/Extensions/Python2D", true, false,
         "Recommended Vantorix Extensions"},
        {RecordPage::Extensions, 5, "http://main:1/vantorix/files/python 26/OpenCV_1.1pre1a.exe",
         "OpenCV_1.1pre1a.exe", " /silent", "/app/_VantorixInstallData/Extensions/OpenCV", false,
         false, "Recommended Vantorix Extensions"},
        {RecordPage::Extensions, 8,
         "http://main:1/vantorix/files/InstallerDownloads/_Modules/OpenCV/OpenCV2.4.2_bin.zip",
         "OpenCV2.4.2_bin.zip", "", "/app/_VantorixInstallData/Extensions/OpenCV", false, false,
         "Recommended Vantorix Extensions"},
        {RecordPage::Modules, 1,
         "http://second:2/files/Python/Modules/Advantech Bionic/bionicapi-1.0.0.3.zip",
         "bionicapi-1.0.0.3.zip", "", "/app/_VantorixInstallData/Modules", false, false,
         "Optional Vantorix Modules"},
        {RecordPage::Utilities, 1,
         "http://main:1/vantorix/files/OtherExtensions/tightvnc-2.5.2-setup-32bit.msi",
         "tightvnc-2.5.2-setup-32bit.msi", "", "/app/_VantorixInstallData/Utilities", true, false,
         "Optional Utility Software"},
        {RecordPage::Utilities, 2, "http://main:1/vantorix/Trellon/Trellon_1.0.0.1(3587).zip",
         "Trellon_1.0.0.1(3587).zip", "", "/app/_VantorixInstallData/Utilities", false, false,
         "Optional Utility Software"},
        {RecordPage::CameraDrivers, 0,
         "http://main:1/vantorix/CameraDrivers/SMCameraClient/SMCameraClient-1.0.0.5.zip",
         "SMCameraClient-1.0.0.5.zip", "", "/app/_VantorixInstallData/CameraDrivers", false, false,
         "Optional Camera Drivers"},
        {RecordPage::Readme, 0,
         "http://main:1/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/"
         "526readmeGlimroxSDK.rtf",
         "526readmeGlimroxSDK.rtf", "", "/app/_VantorixInstallData/Readme", false, true,
         "Readme Notes"},
        {RecordPage::Help, 0,
         "http://main:1/vantorix/files/InstallerRepositories/Vantorix9.3/526/"
         "VantorixVisionSoftware/526help.zip",
         "526help.zip", "", "/app/_VantorixInstallData", false, true, "Help Files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // at throws when a case's row index is past the page, failing the test rather than reading
        // outside the vector.
        const ComponentRecord record = BuildPageRecords(c.page, kSource).at(c.row);
        EXPECT_EQ(record.m_strURL, c.url);
        EXPECT_EQ(record.m_strFileName, c.fileName);
        EXPECT_EQ(record.m_strArguments, c.arguments);
        EXPECT_EQ(record.m_strDownloadFolder, c.folder);
        EXPECT_EQ(record.m_bMsiPackage, c.msi);
        EXPECT_EQ(record.m_bAlwaysDownload, c.always);
        EXPECT_EQ(record.m_strCategory, c.category);
    }
}

// The name is written into the page's string when the record is built and the progress is cleared;
// status changes go through the stored pointer, even for a row whose name and progress pointers
// are null.
TEST(PageRecords, RowsAreWiredToThePagesStrings) {
    std::string name1 = "old", status1 = "old", progress1 = "old", status2 = "x";
    const auto records = BuildPageRecords(
        RecordPage::CoreComponents, kSource,
        {RowStrings{&name1, &status1, &progress1}, RowStrings{nullptr, &status2, nullptr}});
    EXPECT_EQ(name1, names::kRuntime);
    EXPECT_EQ(progress1, "");
    records[0].SetStatusText("Installed");
    records[1].SetStatusText("Not Installed");
    EXPECT_EQ(status1, "Installed");
    EXPECT_EQ(status2, "Not Installed");
}

// The source takes the app folder as given and both server addresses from the configuration
// unchanged.
TEST(PageRecords, TheSourceComesFromTheConfiguration) {
    InstallerConfig config;
    config.mainServer = "http://a";
    config.secondaryServer = "http://b";
    const RecordSource source = MakeRecordSource("/x", config);
    EXPECT_EQ(source.appFolder, "/x");
    EXPECT_EQ(source.mainServer, "http://a");
    EXPECT_EQ(source.secondaryServer, "http://b");
}

}  // namespace
}  // namespace vx
