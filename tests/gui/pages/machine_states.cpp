/*
 * Helpers that put the test machine into the states the pages detect: installer product
 * registrations, local-machine registry values, uninstall entries and files on disk. The small
 * writers (AddProduct, SetMachineString, SetMachineDword, AddUninstallEntry, WriteFileSet) are
 * combined by the Install functions into whole components. PrepareMixedMachine combines those into
 * one machine with installed, missing and partial components. InstallRuntime returns the folder
 * that the module writers put their files below, so it must run before WriteKorvlibBuilds or any
 * module file set. Failures are reported as gtest failures, not as return values.
 */
#include "machine_states.h"

#include <gtest/gtest.h>

#include "components/component_names.h"
#include "components/file_sets.h"
#include "components/product_codes.h"
#include "platform/known_folders.h"
#include "platform/msi.h"
#include "platform/registry.h"
#include "support/temp_machine.h"

namespace vx::test {

namespace {

// Creates the key under the local-machine hive with read-write access. A failure is recorded as a
// non-fatal expectation tagged with the key path, and the key object is returned anyway, so a
// later write on it fails with its own expectation.
platform::RegKey CreateKey(const std::string& key) {
    platform::RegKey k;
    EXPECT_EQ(k.Create(platform::Hive::LocalMachine, key, platform::RegAccess::ReadWrite),
              platform::kErrorSuccess)
        << key;
    return k;
}

// Folder names of the five KorvLib builds, indexed by build number minus one: build 1 is
// "Intel-Blend" and build 5 is "Korvlib2".
const char* const kKorvlibFolders[] = {"Intel-Blend", "Intel-Blend-IPP", "VC8", "VC8-IPP",
                                       "Korvlib2"};

}  // namespace

// Registers the product in machine context and streams the installer's error text on failure.
// Because ASSERT_TRUE sits in a helper, a failure ends only this function, not the calling test.
void AddProduct(const std::string& code, const std::string& name, const std::string& version) {
    std::string error;
    ASSERT_TRUE(
        platform::MsiAddProduct({code, name, version, platform::MsiContext::Machine}, &error))
        << error;
}

// Each call creates the key through CreateKey and writes one value; a failed write shows as a
// failed expectation rather than an error return.
void SetMachineString(const std::string& key, const std::string& name, const std::string& value) {
    EXPECT_EQ(CreateKey(key).SetString(name, value), platform::kErrorSuccess);
}

void SetMachineDword(const std::string& key, const std::string& name, unsigned value) {
    EXPECT_EQ(CreateKey(key).SetDword(name, value), platform::kErrorSuccess);
}

void AddUninstallEntry(const std::string& keyName, const std::string& displayName,
                       const std::string& displayVersion) {
    // The key name becomes the last path component, e.g. keyName "X" gives
    // "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\X".
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + keyName;
    SetMachineString(key, "DisplayName", displayName);
    // An empty version writes no DisplayVersion value at all, so PrepareMixedMachine's package
    // entries carry a display name only.
    if (!displayVersion.empty()) {
        SetMachineString(key, "DisplayVersion", displayVersion);
    }
}

void WriteFileSet(const std::string& folder, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        WriteFile(JoinPath(folder, entry), "module file");
    }
}

// Registers the runtime product, writes its capture executable under ProgramFiles and points
// InstallPath at that folder. The trailing slash lets callers append relative names directly, as
// in runtime + kIppFolder. If ProgramFiles is unset, the expectation fails and the folder starts
// at "/".
std::string InstallRuntime() {
    AddProduct(MakerCodes().runtime, names::kRuntime, "9.3.0.526");
    std::string programFiles;
    EXPECT_TRUE(platform::GetEnvironmentVariable("ProgramFiles", &programFiles));
    const std::string folder = programFiles + "/Vantorix/Runtime 9.3.0.526/";
    WriteFile(folder + "VantorixCapture.exe", "capture");
    SetMachineString(std::string("SOFTWARE\\HALDRETH AS\\") + names::kRuntime, "InstallPath",
                     folder);
    return folder;
}

void InstallSdk() {
    AddProduct(MakerCodes().sdk, names::kSdk, "9.3.0.526");
}

// The prerequisites here are two product registrations plus the Install DWORD set to 1 under the
// .NET 2.0 setup key.
void InstallPrerequisites() {
    AddProduct(kProductVc2005, "Microsoft Visual C++ 2005 Redistributable", "8.0.61001");
    AddProduct(kProductVc2008, "Microsoft Visual C++ 2008 Redistributable", "9.0.30729");
    SetMachineDword("SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install", 1);
}

void InstallPython() {
    AddProduct(kProductPython266, "Python 2.6.6", "2.6.6150");
}

void WriteKorvlibBuilds(const std::string& runtimeFolder, int active) {
    for (int build = 1; build <= 5; ++build) {
        const std::string folder = runtimeFolder + "3.0.17.115/" + kKorvlibFolders[build - 1] + "/";
        const std::string body(static_cast<std::size_t>(1000 + build * 10), 'k');
        WriteFile(folder + "KorvLib.dll", body);
        for (const char* file : {"korvlibct.py", "pyKorvlib26.pyd", "VantorixKorvTools.dll"}) {
            WriteFile(folder + file, std::string(file) + " of build " + std::to_string(build));
        }
        // Only build 5's folder gets the extra KorvLib2.dll.
        if (build == 5) {
            WriteFile(folder + "KorvLib2.dll", "korvlib2");
        }
        // The active build's KorvLib.dll and companions are also written into the runtime folder
        // itself; KorvLib2.dll is not copied even when build 5 is active. An active value of 0, or
        // any value outside 1..5, matches no build and leaves no copy.
        if (build == active) {
            WriteFile(runtimeFolder + "KorvLib.dll", body);
            for (const char* file : {"korvlibct.py", "pyKorvlib26.pyd", "VantorixKorvTools.dll"}) {
                WriteFile(runtimeFolder + file,
                          std::string(file) + " of build " + std::to_string(build));
            }
        }
    }
}

// Returns script text that sleeps, then runs vxmachine from BinDir against machineRoot to add the
// product at version 9.0.0. std::to_string prints six decimals, so seconds 1.5 gives "sleep
// 1.500000".
std::string StandInInstaller(const std::string& machineRoot, const std::string& code,
                             const std::string& name, double seconds) {
    return "#!/bin/sh\nsleep " + std::to_string(seconds) + "\n\"" + BinDir() +
           "/vxmachine\" --root \"" + machineRoot + "\" msi add \"" + code + "\" \"" + name +
           "\" 9.0.0\n";
}

// Order matters: InstallRuntime must come before the OpenCV, IPP, KorvLib and camera-driver
// writes, because those go below the folder it returns.
void PrepareMixedMachine() {
    // Prerequisites: three of four (VC++ 2008 missing).
    AddProduct(kProductVc2005, "Microsoft Visual C++ 2005 Redistributable", "8.0.61001");
    SetMachineDword("SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install", 1);
    // Core: the runtime, and an SDK registered under another name.
    const std::string runtime = InstallRuntime();
    AddProduct(MakerCodes().sdk, "Vantorix Glimrox 9.2.0.410 SDK", "9.2.0.410");
    // Extensions: Python with pywin32 and numpy (numpy of another version),
    // OpenCV 2.3.1 unpacked only in part.
    InstallPython();
    AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216");
    AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.5.1");
    // Only the first five entries of the OpenCV 2.3.1 file set are written, so the set is
    // incomplete.
    WriteFileSet(runtime + kOpenCV231Folder,
                 {OpenCV231FileSet().begin(), OpenCV231FileSet().begin() + 5});
    // Modules: IPP complete, the active build "Visual C compiler DLL".
    WriteFileSet(runtime + kIppFolder, IppFileSet());
    // Build 3 becomes the active one, so the runtime folder's KorvLib.dll is 1030 bytes.
    WriteKorvlibBuilds(runtime, 3);
    // Utilities: TightVNC of the right version; camera driver present.
    AddUninstallEntry("TightVNC", "TightVNC", "2.5.2.0");
    WriteFile(runtime + kSmCameraDriverFile, "driver");
}

}  // namespace vx::test
