// The status of every catalog row on machines prepared as installers leave
// them.
#include <gtest/gtest.h>

#include <functional>

#include "components/catalog.h"
#include "components/component_names.h"
#include "components/file_sets.h"
#include "components/install_texts.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "machine_setup.h"
#include "platform/known_folders.h"
#include "platform/machine.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using platform::Hive;
using platform::MsiContext;
using namespace vx::test;

// The expected texts come from InstallStatus itself, so the table compares statuses rather than
// spellings.
const std::string kNot = InstallStatus::kNotInstalled;
const std::string kOk = InstallStatus::kInstalled;
const std::string kMismatch = InstallStatus::kVersionMismatch;
const std::string kReinstall = InstallStatus::kReinstallNeeded;
const std::string kMultiple = InstallStatus::kMultipleVersions;
const std::string kIncomplete = InstallStatus::kIncompleteModule;

// What the manager writes for one record: "Not Installed" when absent,
// else the evaluated status.
std::string StatusOf(const std::string& name) {
    // A record carrying only the name is all that the two calls below are given.
    ComponentRecord record(name, "", "", "", "", false, false, nullptr, nullptr, nullptr, "");
    // Presence is checked first, as the manager does, so an absent component never reaches
    // evaluation.
    if (!IsComponentInstalled(record))
        return kNot;
    std::string status;
    const bool installed = EvaluateComponentStatus(record, &status);
    // The boolean result must agree with the text: true exactly when the status is the installed
    // text.
    EXPECT_EQ(installed, status == kOk) << name;
    return status;
}

// The setup for cases that leave the machine as TempMachine creates it.
void Nothing() {}

std::string TrellonFolder() {
    std::string programFiles;
    // The folder follows the ProgramFiles variable of the test machine's environment.
    platform::GetEnvironmentVariable("ProgramFiles", &programFiles);
    return programFiles + "/Haldreth AS/Trellon";
}

void InstallTrellonFiles(const std::string& versionText) {
    WriteFileSet(TrellonFolder(), TrellonFileSet());
    // An empty text writes no version file, which the case without a version file relies on.
    if (!versionText.empty())
        WriteFile(TrellonFolder() + "/version.txt", versionText);
}

struct Case {
    const char* label;
    const char* name;
    std::function<void()> setup;
    std::string expected;
};

// Each row gives a label for the trace, the catalog name, a setup and the expected status; every
// row runs on its own fresh machine.
TEST(Catalog, EveryRowReadsTheStatusItsMachineDemands) {
    const std::string runtimeCode = MakerCodes().runtime;
    const std::vector<Case> cases = {
        {"vc2005 absent", names::kVc2005, Nothing, kNot},
        {"vc2005 machine", names::kVc2005, [] { AddProduct(kProductVc2005, "VC 2005"); }, kOk},
        {"vc2005 user-managed", names::kVc2005,
         [] { AddProduct(kProductVc2005, "VC 2005", MsiContext::UserManaged); }, kOk},
        {"vc2005 user-unmanaged", names::kVc2005,
         [] { AddProduct(kProductVc2005, "VC 2005", MsiContext::UserUnmanaged); }, kOk},
        {"vc2008", names::kVc2008, [] { AddProduct(kProductVc2008, "VC 2008"); }, kOk},
        {"dotnet 1", names::kDotNet2,
         [] {
             // An Install value of 1 under this key counts as installed; the next case shows that
             // 0 does not.
             SetDword(Hive::LocalMachine,
                      "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install", 1);
         },
         kOk},
        {"dotnet 0", names::kDotNet2,
         [] {
             SetDword(Hive::LocalMachine,
                      "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install", 0);
         },
         kNot},
        {"dotnet absent", names::kDotNet2, Nothing, kNot},
        {"windows installer 3.1 of a fresh machine", names::kWindowsInstaller31, Nothing, kOk},
        {"python absent", names::kPython266, Nothing, kNot},
        {"python 2.6.6", names::kPython266, [] { AddProduct(kProductPython266, "Python 2.6.6"); },
         kOk},
        {"python 2.6.5 only", names::kPython266,
         [] { AddProduct("{11111111-2222-3333-4444-555555555555}", "Python 2.6.5"); }, kMismatch},
        {"python 2.6.5 and 2.6.6", names::kPython266,
         [] {
             // Both versions being present reads as multiple versions, even though the wanted one
             // is among them.
             AddProduct("{11111111-2222-3333-4444-555555555555}", "Python 2.6.5");
             AddProduct(kProductPython266, "Python 2.6.6");
         },
         kMultiple},
        {"python behind a product whose name does not fit", names::kPython266,
         [] {
             // A product whose 300-character name is registered first must not stop the search
             // from reaching the wanted product.
             AddProduct("{00000000-2222-3333-4444-555555555555}", std::string(300, 'N'));
             AddProduct(kProductPython266, "Python 2.6.6");
         },
         kOk},
        {"python named in lower case is not counted", names::kPython266,
         [] { AddProduct("{11111111-2222-3333-4444-555555555555}", "python 2.6.5"); }, kNot},
        {"pywin32 without python", names::kPywin32,
         [] { AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216"); }, kReinstall},
        {"pywin32", names::kPywin32,
         [] {
             // pywin32 is judged together with python; the same entry without python reads as
             // needing reinstall.
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216");
         },
         kOk},
        {"pywin32 other build", names::kPywin32,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-214");
         },
         kMismatch},
        {"pywin32 display name in other case", names::kPywin32,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             // The display name is compared with case; a lower-case variant reads as a mismatch.
             AddUninstallEntry("pywin32-py2.6", "python 2.6 pywin32-216");
         },
         kMismatch},
        {"pywin32 for the current user", names::kPywin32,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6", MsiContext::UserManaged);
             // A product and an uninstall entry in the current user's scope still count as
             // installed.
             AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216", Hive::CurrentUser);
         },
         kOk},
        {"pyserial", names::kPyserial,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             // pyserial's display name is not compared; any text passes.
             AddUninstallEntry("pyserial-py3k-py2.6", "anything");
         },
         kOk},
        {"pyserial without python", names::kPyserial,
         [] { AddUninstallEntry("pyserial-py3k-py2.6", ""); }, kReinstall},
        {"scipy", names::kScipy,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("scipy-py2.6", "Python 2.6 scipy-0.9.0");
         },
         kOk},
        {"scipy other version", names::kScipy,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("scipy-py2.6", "Python 2.6 scipy-0.8.0");
         },
         kMismatch},
        {"scipy without python", names::kScipy,
         [] { AddUninstallEntry("scipy-py2.6", "Python 2.6 scipy-0.9.0"); }, kReinstall},
        {"numpy", names::kNumpy,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.6.1");
         },
         kOk},
        {"numpy other version", names::kNumpy,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.5.0");
         },
         kMismatch},
        {"opencv 1.1", names::kOpenCV11,
         [] { AddUninstallEntry("Open Source Computer Vision Library_is1", ""); }, kOk},
        {"ctypes-opencv", names::kCtypesOpenCV,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             // ctypes-opencv needs both python and the opencv 1.1 entry; the next two cases show
             // that either one missing reads as reinstall.
             AddUninstallEntry("Open Source Computer Vision Library_is1", "");
             AddUninstallEntry("ctypes-opencv-py2.6", "");
         },
         kOk},
        {"ctypes-opencv without opencv 1.1", names::kCtypesOpenCV,
         [] {
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("ctypes-opencv-py2.6", "");
         },
         kReinstall},
        {"ctypes-opencv without python", names::kCtypesOpenCV,
         [] {
             AddUninstallEntry("Open Source Computer Vision Library_is1", "");
             AddUninstallEntry("ctypes-opencv-py2.6", "");
         },
         kReinstall},
        {"opencv 2.3.1 complete", names::kOpenCV231,
         [] {
             // The helper supplies the python packages; the file set then decides between
             // installed and incomplete.
             InstallOpenCV2Dependencies();
             WriteFileSet(InstallRuntime() + "OpenCV23", OpenCV231FileSet());
         },
         kOk},
        {"opencv 2.3.1 missing its last file", names::kOpenCV231,
         [] {
             InstallOpenCV2Dependencies();
             auto set = OpenCV231FileSet();
             // Dropping only the last file of the set is enough to make the module incomplete.
             set.pop_back();
             WriteFileSet(InstallRuntime() + "OpenCV23", set);
         },
         kIncomplete},
        {"opencv 2.3.1 without pyserial", names::kOpenCV231,
         [] {
             // The same files without the pyserial entry leave the dependencies short, which reads
             // as incomplete.
             AddProduct(kProductPython266, "Python 2.6.6");
             AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216");
             AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.6.1");
             WriteFileSet(InstallRuntime() + "OpenCV23", OpenCV231FileSet());
         },
         kIncomplete},
        {"opencv 2.3.1 empty folder", names::kOpenCV231,
         [] {
             InstallOpenCV2Dependencies();
             // A folder holding only an unrelated file reads as incomplete rather than absent.
             WriteFile(InstallRuntime() + "OpenCV23/readme.txt", "");
         },
         kIncomplete},
        {"opencv 2.3.1 files without the runtime", names::kOpenCV231,
         [] {
             InstallOpenCV2Dependencies();
             // Files in a similar folder with no runtime product installed read as not installed.
             WriteFileSet(platform::MachineRoot() + "/Program Files/Haldreth AS/Vantorix/OpenCV23",
                          OpenCV231FileSet());
         },
         kNot},
        {"opencv 2.4.2 complete", names::kOpenCV242,
         [] {
             InstallOpenCV2Dependencies();
             WriteFileSet(InstallRuntime() + "OpenCV242", OpenCV242FileSet());
         },
         kOk},
        {"opencv 2.4.2 with another numpy", names::kOpenCV242,
         [] {
             InstallOpenCV2Dependencies();
             // Replacing numpy's entry with another version makes opencv 2.4.2 incomplete.
             AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.5.0");
             WriteFileSet(InstallRuntime() + "OpenCV242", OpenCV242FileSet());
         },
         kIncomplete},
        {"opencv 2.4.2 without python", names::kOpenCV242,
         [] {
             AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216");
             AddUninstallEntry("pyserial-py3k-py2.6", "");
             AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.6.1");
             WriteFileSet(InstallRuntime() + "OpenCV242", OpenCV242FileSet());
         },
         kIncomplete},
        {"ipp complete", names::kIpp,
         [] { WriteFileSet(InstallRuntime() + "IPP924", IppFileSet()); }, kOk},
        {"ipp without a message file", names::kIpp,
         [] {
             auto set = IppFileSet();
             set.pop_back();
             WriteFileSet(InstallRuntime() + "IPP924", set);
         },
         kIncomplete},
        {"ipp with the runtime under another name", names::kIpp,
         [] {
             const std::string folder = InstallRuntime();
             WriteFileSet(folder + "IPP924", IppFileSet());
             // The runtime product is registered again under another name, so the IPP files alone
             // do not count.
             platform::MsiRemoveProduct(MakerCodes().runtime);
             AddProduct(MakerCodes().runtime, "Vantorix 9.3.0.525 Runtime");
         },
         kNot},
        {"bionic complete", names::kBionicApi,
         [] { WriteFileSet(InstallRuntime() + "Python", BionicFileSet()); }, kOk},
        {"bionic three of four", names::kBionicApi,
         [] {
             auto set = BionicFileSet();
             set.pop_back();
             // Unlike the other modules, a partial bionic set reads as not installed rather than
             // incomplete.
             WriteFileSet(InstallRuntime() + "Python", set);
         },
         kNot},
        {"camera driver", names::kSmCameraDriver,
         [] { WriteFile(InstallRuntime() + "SMCameraClient.dll", "driver"); }, kOk},
        {"camera driver without its file", names::kSmCameraDriver, [] { InstallRuntime(); }, kNot},
        {"watchdog", names::kWatchdog, [] { AddProduct(MakerCodes().watchdog, names::kWatchdog); },
         kOk},
        {"watchdog name in other case", names::kWatchdog,
         [] { AddProduct(MakerCodes().watchdog, "VANTORIX WATCHDOG - VIVACOR 2.0.0.5"); }, kOk},
        {"watchdog other version", names::kWatchdog,
         [] { AddProduct(MakerCodes().watchdog, "Vantorix Watchdog - Vivacor 2.0.0.4"); },
         kMismatch},
        {"runtime", names::kRuntime, [] { InstallRuntime(); }, kOk},
        {"runtime other name", names::kRuntime,
         [] { AddProduct(MakerCodes().runtime, "Vantorix 9.3.0.525 Runtime"); }, kMismatch},
        {"sdk", names::kSdk, [] { AddProduct(MakerCodes().sdk, names::kSdk); }, kOk},
        {"sdk other name", names::kSdk,
         [] { AddProduct(MakerCodes().sdk, "Vantorix Glimrox 9.3.0.520 SDK"); }, kMismatch},
        {"tightvnc 2.5.2.0", names::kTightVnc,
         [] {
             AddUninstallEntry("TightVNC", "TightVNC");
             // The entry's DisplayVersion decides the result; the case below shows that an entry
             // without one is a mismatch.
             SetString(Hive::LocalMachine, std::string(kUninstallRoot) + "TightVNC",
                       "DisplayVersion", "2.5.2.0");
         },
         kOk},
        {"tightvnc other version", names::kTightVnc,
         [] {
             AddUninstallEntry("TightVNC", "TightVNC");
             SetString(Hive::LocalMachine, std::string(kUninstallRoot) + "TightVNC",
                       "DisplayVersion", "2.5.1.0");
         },
         kMismatch},
        {"tightvnc entry without a version", names::kTightVnc,
         [] { AddUninstallEntry("TightVNC", "TightVNC"); }, kMismatch},
        {"tightvnc product only", names::kTightVnc,
         [] { AddProduct(kProductTightVnc, "TightVNC", MsiContext::Machine, "2.5.2.0"); }, kOk},
        {"tightvnc product of another version", names::kTightVnc,
         [] { AddProduct(kProductTightVnc, "TightVNC", MsiContext::Machine, "2.0.4.0"); },
         kMismatch},
        {"trellon", names::kTrellon, [] { InstallTrellonFiles("Trellon 1.0.0.1(3587)"); }, kOk},
        {"trellon with a line end", names::kTrellon,
         [] { InstallTrellonFiles("Trellon 1.0.0.1(3587)\r\nmore"); }, kOk},
        {"trellon other version", names::kTrellon,
         [] { InstallTrellonFiles("Trellon 1.0.0.0(3500)"); }, kMismatch},
        {"trellon without its version file", names::kTrellon, [] { InstallTrellonFiles(""); }, kOk},
        {"trellon without its gui", names::kTrellon,
         [] {
             auto set = TrellonFileSet();
             // Removing the sixth file of the set (index 5) makes the product read as not
             // installed.
             set.erase(set.begin() + 5);
             WriteFileSet(TrellonFolder(), set);
         },
         kNot},
        {"a name outside the catalog", "526help.zip", Nothing, kNot},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE attaches the label to any failure in this iteration.
        SCOPED_TRACE(c.label);
        TempMachine machine;
        // The setup runs after the machine exists, so its writes land on the fresh machine.
        c.setup();
        EXPECT_EQ(StatusOf(c.name), c.expected);
    }
}

// Msi.dll of the machine with its version's major number replaced (in the
// fixed file info and in the "FileVersion" string).
void SetMsiDllMajorVersion(char major) {
    std::string system;
    platform::GetSystemDirectory(&system);
    const std::string path = system + "/Msi.dll";
    std::string bytes = ReadFile(path);
    // The fixed file info is located by its signature; its struct version follows, then the file
    // version's first DWORD, whose high word sits at offsets 10 and 11.
    const std::string signature("\xBD\x04\xEF\xFE", 4);
    const auto fixed = bytes.find(signature);
    ASSERT_NE(fixed, std::string::npos);
    bytes[fixed + 10] = major;  // high word of dwFileVersionMS, little-endian
    // Zeroing the upper byte makes the major number exactly the value passed.
    bytes[fixed + 11] = 0;
    // A ten-byte UTF-16 little-endian text, with each character followed by a zero byte; each
    // occurrence gets its first digit replaced.
    const std::string text(
        "3\0.\0"
        "1\0.\0"
        "4\0",
        10);
    // Searching again from at + 1 reaches every occurrence, not just the first.
    for (auto at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
        bytes[at] = static_cast<char>('0' + major);
    }
    // The modified bytes are written back over the machine's Msi.dll.
    WriteFile(path, bytes);
}

TEST(Catalog, WindowsInstallerNeedsMsiDllAbove2) {
    TempMachine machine;
    // A fresh machine passes, major 2 fails and major 4 passes again, so both sides of the
    // required major version are covered.
    EXPECT_EQ(StatusOf(names::kWindowsInstaller31), kOk);
    SetMsiDllMajorVersion(2);
    EXPECT_EQ(StatusOf(names::kWindowsInstaller31), kNot);
    SetMsiDllMajorVersion(4);
    EXPECT_EQ(StatusOf(names::kWindowsInstaller31), kOk);
}

TEST(Catalog, NamesMatchWithoutRegardToCase) {
    TempMachine machine;
    AddProduct(kProductPython266, "Python 2.6.6");
    // The catalog name is matched ignoring case, so the upper-case name still finds the python
    // row.
    EXPECT_EQ(StatusOf("PYTHON 2.6.6"), kOk);
}

}  // namespace
}  // namespace vx
