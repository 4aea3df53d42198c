// The stand-in installers change a machine through vxmachine and msiexec the
// way the real ones change Windows, and their uninstallers reverse it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "components/uninstall_command.h"
#include "demo_world.h"
#include "platform/msi.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "repository.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;
using platform::Hive;

// Prefix of the machine-wide uninstall entries; the tests append either a product code or an entry
// name such as "TightVNC", so one lookup covers entries registered under codes and under fixed
// names.
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The value's text, or "<absent>".
std::string Value(const std::string& key, const std::string& name) {
    platform::RegKey k;
    // A key that will not open and a value that cannot be read both give the same "<absent>"
    // marker, so callers compare against one text and cannot tell the two cases apart.
    if (k.Open(Hive::LocalMachine, key, platform::RegAccess::Read) != platform::kErrorSuccess) {
        return "<absent>";
    }
    platform::RegType type{};
    std::string data;
    // At most 4096 bytes are read, and the returned type is filled in but never checked.
    if (k.QueryValue(name, &type, &data, 4096) != platform::kErrorSuccess) {
        return "<absent>";
    }
    return data;
}

// Existence is a read-only open alone; the removal checks rely on this open failing once an
// uninstaller has deleted the key.
bool KeyExists(const std::string& key) {
    platform::RegKey k;
    return k.Open(Hive::LocalMachine, key, platform::RegAccess::Read) == platform::kErrorSuccess;
}

// A product counts as installed when the machine-context query for its "VersionString" returns 0;
// the version text is thrown away, and 64 is only the buffer limit.
bool ProductInstalled(const std::string& code) {
    std::string version;
    return platform::MsiGetProductInfoEx(code, platform::MsiContext::Machine, "VersionString",
                                         &version, 64) == 0;
}

class StandinInstallersTest : public ::testing::Test {
  protected:
    // The repository is generated once for the whole suite and only read by the tests, while each
    // test gets a fresh machine_ of its own.
    static void SetUpTestSuite() {
        repo_ = std::make_unique<TempDir>();
        demo::RepositoryOptions o;
        o.outputFolder = repo_->path();
        o.installer = BinDir() + "/demo-server";
        // Each setup carries a filler behind its script, as the demo's do.
        o.paddingScale = 1.0 / 32;
        demo::WriteRepository(demo::Repository(o));
    }
    // Drops the shared repository after the last test of the suite.
    static void TearDownTestSuite() { repo_.reset(); }

    // The machine root and the vxmachine tool reach every setup started from the test through the
    // environment; the overwrite flag 1 replaces whatever a previous test left.
    StandinInstallersTest() {
        setenv("VANTORIX_MACHINE_ROOT", machine_.root().c_str(), 1);
        setenv("VXMACHINE", (BinDir() + "/vxmachine").c_str(), 1);
    }
    // Both are unset because machine_, whose root the first one names, is destroyed right after
    // this body.
    ~StandinInstallersTest() override {
        unsetenv("VANTORIX_MACHINE_ROOT");
        unsetenv("VXMACHINE");
    }

    // Maps a server path to its file in the repository's "main" tree; server paths start with a
    // slash, so the join adds none, e.g. "/vantorix/files/x.exe" becomes
    // "<repo>/main/vantorix/files/x.exe".
    static std::string File(const std::string& serverPath) {
        return repo_->path() + "/main" + serverPath;
    }
    // Runs a downloaded setup program with its argument text, as the wizard does.
    static int Run(const std::string& serverPath, const std::string& arguments) {
        // Gives the setup's exit code; the argument text is passed as one piece, surrounding
        // spaces included, exactly as the tables write it.
        return platform::SpawnWaitCommandLine(File(serverPath), arguments);
    }
    int Msiexec(const std::string& arguments) const {
        // Starts the msiexec that sits in this machine's System32 folder, not one from the host.
        return platform::SpawnWaitCommandLine(machine_ / "Windows/System32/msiexec", arguments);
    }
    // Runs the uninstall command of an entry the way the wizard splits it.
    static int RunUninstallString(const std::string& keyName) {
        UninstallCommand command;
        // -100 marks an uninstall string that does not split, so it cannot be confused with an
        // exit code the uninstaller itself returns.
        if (!SplitUninstallCommand(Value(kUninstall + keyName, "UninstallString"), &command)) {
            return -100;
        }
        // The program and argument parts go to the spawn exactly as split, e.g. a quoted path
        // followed by -u and a quoted log path.
        return platform::SpawnWaitCommandLine(command.program, command.arguments);
    }

    static std::unique_ptr<TempDir> repo_;
    TempMachine machine_;
};

// The suite-wide repository is null until SetUpTestSuite runs.
std::unique_ptr<TempDir> StandinInstallersTest::repo_;

// This folder name contains a space, so every path built from it has to stay whole on the command
// line; the MSI path below is quoted for that reason.
const std::string kPy = "/vantorix/files/python 26/";

// Each setup is installed, checked both in the Installer's product data and in its uninstall key,
// and then removed again, so every iteration starts and ends with no trace of that product.
TEST_F(StandinInstallersTest, SetupsRegisterTheirProductsAndRemovalReversesThem) {
    struct Setup {
        std::string path;
        std::string arguments;
        std::string code;
        std::string name;
    };
    const std::string pre = "/vantorix/files/VantorixPreRequisites/";
    const std::string core = "/vantorix/files/InstallerDownloads/Vantorix9.3/526/";
    // Each row holds the server path, the argument text, the product code and the expected name;
    // the last three codes are the repository.h constants, so they follow whatever the generator
    // assigns.
    const std::vector<Setup> setups = {
        {pre + "vc2005sp1 - redist_x86.exe", " /q:a ", "{7299052b-02a4-4627-81f2-1818da5d550d}",
         "MS VC++ 2005 SP1 Redistributable"},
        {pre + "vc2008sp1 - redist_x86.exe", " /q:a ", "{9A25302D-30C0-39D9-BD6F-21E6EC160475}",
         "MS VC++ 2008 SP1 Redistributable"},
        {pre + "dotnetfx_2.0.50727.42.exe", " ", "{5A3F0C2B-91D4-4E66-B0C8-7D2E14A96F30}",
         "Microsoft .NET Framework 2.0"},
        {core + "VantorixRuntime_9_3_0_526_ReDist_120825.exe", " ", kDefaultProductRuntime,
         "Vantorix 9.3.0.526 Runtime"},
        {core + "VantorixGlimroxSDK_9_3_0_526_120825.exe", " ", kDefaultProductSdk,
         "Vantorix Glimrox 9.3.0.526 SDK"},
        {"/vantorix/files/OtherExtensions/Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe",
         " /passive ", kDefaultProductWatchdog, "Vantorix Watchdog - Vivacor 2.0.0.5"},
    };
    for (const auto& s : setups) {
        SCOPED_TRACE(s.path);
        // ASSERT ends the whole test at the first setup that fails, because every later check
        // about a product that never installed would fail as well.
        ASSERT_EQ(Run(s.path, s.arguments), 0);
        ASSERT_TRUE(ProductInstalled(s.code));
        std::string name;
        // 0u is the wrapper's success code; the name is read into a buffer of at most 512.
        ASSERT_EQ(platform::MsiGetProductInfo(s.code, "InstalledProductName", &name, 512), 0u);
        EXPECT_EQ(name, s.name);
        const std::string key = kUninstall + s.code;
        EXPECT_EQ(Value(key, "DisplayName"), s.name);
        EXPECT_NE(Value(key, "DisplayVersion"), "<absent>");
        // The expected uninstall string is msiexec's removal form, with the code placed directly
        // after /X and no space between them.
        EXPECT_EQ(Value(key, "UninstallString"), "MsiExec.exe /X" + s.code);
        const std::string location = Value(key, "InstallLocation");
        // The folder must exist while the product is installed, so the check after removal shows
        // that removal took it away, not that it was never made.
        EXPECT_TRUE(fs::is_directory(location)) << location;

        // Windows Installer removal takes back everything the package applied.
        EXPECT_EQ(platform::MsiConfigureProduct(s.code, 0, 2), 0u);
        EXPECT_FALSE(ProductInstalled(s.code));
        // The key and the folder are checked separately because removal could drop one and keep
        // the other.
        EXPECT_FALSE(KeyExists(key));
        EXPECT_FALSE(fs::exists(location)) << location;
    }
    // .NET's setup wrote the key that detection reads; removal took it away again.
    EXPECT_EQ(Value("SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install"),
              "<absent>");
}

// Where the first test only sees this key disappear, this one reads it as a DWORD and requires the
// value 1.
TEST_F(StandinInstallersTest, DotNetSetupWritesItsInstallFlag) {
    ASSERT_EQ(Run("/vantorix/files/VantorixPreRequisites/dotnetfx_2.0.50727.42.exe", " "), 0);
    platform::RegKey k;
    ASSERT_EQ(
        k.Open(Hive::LocalMachine, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
               platform::RegAccess::Read),
        platform::kErrorSuccess);
    std::uint32_t install = 0;
    ASSERT_EQ(k.QueryDword("Install", &install), platform::kErrorSuccess);
    EXPECT_EQ(install, 1u);
}

TEST_F(StandinInstallersTest, RuntimeLaysOutWhatTheModulesPageNeeds) {
    ASSERT_EQ(Run("/vantorix/files/InstallerDownloads/Vantorix9.3/526/"
                  "VantorixRuntime_9_3_0_526_ReDist_120825.exe",
                  " "),
              0);
    // The runtime's folder comes from its own registry entry; the trailing slash is asserted first
    // because every path below is built by plain concatenation.
    const std::string folder =
        Value("SOFTWARE\\HALDRETH AS\\Vantorix 9.3.0.526 Runtime", "InstallPath");
    ASSERT_TRUE(folder.ends_with("/")) << folder;
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_regular_file(folder + "python26.dll"));
    EXPECT_TRUE(fs::is_directory(folder + "Python"));

    struct Stamp {
        std::uintmax_t size;
        fs::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    // A stamp is the size plus the write time truncated to whole seconds, so the copy in the
    // runtime folder can equal its reference build even when sub-second parts differ.
    auto stamp = [](const std::string& path) {
        return Stamp{fs::file_size(path),
                     std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(path))};
    };
    // stamps[i] lines up with builds[i], so index 2 is "VC8", the build compared at the end.
    const std::vector<std::string> builds = {"Intel-Blend", "Intel-Blend-IPP", "VC8", "VC8-IPP",
                                             "Korvlib2"};
    std::vector<Stamp> stamps;
    for (const auto& build : builds) {
        const std::string ref = folder + "3.0.17.115/" + build + "/";
        SCOPED_TRACE(ref);
        for (const char* file :
             {"KorvLib.dll", "korvlibct.py", "pyKorvlib26.pyd", "VantorixKorvTools.dll"}) {
            EXPECT_TRUE(fs::is_regular_file(ref + file)) << file;
        }
        // Only the Korvlib2 build may carry KorvLib2.dll; in the other four it must be absent.
        EXPECT_EQ(fs::exists(ref + "KorvLib2.dll"), build == "Korvlib2");
        stamps.push_back(stamp(ref + "KorvLib.dll"));
    }
    // Each reference build is told apart by size and time; the active one is "VC8".
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        for (std::size_t j = i + 1; j < stamps.size(); ++j) {
            EXPECT_FALSE(stamps[i] == stamps[j]) << builds[i] << " and " << builds[j];
        }
    }
    // The top-level KorvLib.dll must match stamps[2], the VC8 build, and the top level must not
    // carry the Korvlib2-only DLL.
    EXPECT_TRUE(stamp(folder + "KorvLib.dll") == stamps[2]);
    EXPECT_FALSE(fs::exists(folder + "KorvLib2.dll"));
}

// First shows that a package refuses without Python, then installs Python from its MSI, and runs
// each package's install and its own uninstall string one package at a time.
TEST_F(StandinInstallersTest, PythonPackagesInstallIntoPythonAndUninstallThemselves) {
    struct Package {
        std::string file;
        std::string key;
        std::string displayName;
        std::string module;  // a file the package puts below Lib/site-packages
    };
    const std::vector<Package> packages = {
        {"pywin32-216.win32-py2.6.exe", "pywin32-py2.6", "Python 2.6 pywin32-216",
         "win32com/__init__.py"},
        {"pyserial-py3k-2.5-rc1.win32.exe", "pyserial-py3k-py2.6",
         "Python 2.6 pyserial-py3k-2.5-rc1", "serial/__init__.py"},
        {"scipy-0.9.0-win32-superpack-python2.6.exe", "scipy-py2.6", "Python 2.6 scipy-0.9.0",
         "scipy/__init__.py"},
        {"numpy-1.6.1-win32-superpack-python2.6.exe", "numpy-py2.6", "Python 2.6 numpy-1.6.1",
         "numpy/__init__.py"},
        {"ctypes-opencv-0.8.0.win32-py26.exe", "ctypes-opencv-py2.6",
         "Python 2.6 ctypes-opencv-0.8.0", "opencv/__init__.py"},
    };
    // Without Python the packages refuse and register nothing.
    EXPECT_NE(Run(kPy + packages[0].file, " /quiet "), 0);
    // Only the first package is tried; its refusal must also leave no uninstall entry behind.
    EXPECT_FALSE(KeyExists(kUninstall + packages[0].key));

    // The MSI path is quoted because it contains the space from kPy.
    ASSERT_EQ(Msiexec("/i \"" + File(kPy + "python-2.6.6.msi") + "\" /passive"), 0);
    ASSERT_TRUE(ProductInstalled("{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}"));
    // The empty value name reads the key's default value, which must hold Python's install folder.
    const std::string python = Value("SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath", "");
    ASSERT_TRUE(fs::is_directory(python)) << python;
    for (const auto& p : packages) {
        SCOPED_TRACE(p.file);
        ASSERT_EQ(Run(kPy + p.file, " /quiet "), 0);
        EXPECT_EQ(Value(kUninstall + p.key, "DisplayName"), p.displayName);
        const std::string module = python + "/Lib/site-packages/" + p.module;
        EXPECT_TRUE(fs::is_regular_file(module));
        // "PATH" -u "LOG", the form the wizard's removal splits.
        const std::string command = Value(kUninstall + p.key, "UninstallString");
        // The required shape is a quoted program, then " -u ", then a quoted log path.
        EXPECT_EQ(command.front(), '"');
        EXPECT_NE(command.find("\" -u \""), std::string::npos) << command;
        // Removal goes through RunUninstallString, the same split the wizard makes, rather than
        // calling the uninstaller directly.
        EXPECT_EQ(RunUninstallString(p.key), 0);
        EXPECT_FALSE(KeyExists(kUninstall + p.key));
        EXPECT_FALSE(fs::exists(module));
    }
    // Python itself is left as it was.
    EXPECT_TRUE(fs::is_directory(python + "/Lib/site-packages"));
}

TEST_F(StandinInstallersTest, OpenCv11RegistersItsFolderAndUninstallsWithoutArguments) {
    // This entry's uninstall string is only the quoted unins000.exe path, so RunUninstallString
    // must handle an empty argument part.
    ASSERT_EQ(Run(kPy + "OpenCV_1.1pre1a.exe", " /silent"), 0);
    const std::string key = kUninstall + "Open Source Computer Vision Library_is1";
    const std::string location = Value(key, "InstallLocation");
    EXPECT_TRUE(fs::is_directory(location + "/bin")) << location;
    EXPECT_EQ(Value(key, "UninstallString"), "\"" + location + "/unins000.exe\"");
    EXPECT_EQ(RunUninstallString("Open Source Computer Vision Library_is1"), 0);
    EXPECT_FALSE(KeyExists(key));
    EXPECT_FALSE(fs::exists(location));
}

// Installed through msiexec but registered under the fixed key name "TightVNC", so both the
// product data and that key are checked.
TEST_F(StandinInstallersTest, TightVncRegistersItsVersionAndUninstallsThroughMsiexec) {
    const std::string code = "{1ACD399C-7F26-43A6-9F16-3AB28F63FDC7}";
    ASSERT_EQ(
        Msiexec("/i \"" + File("/vantorix/files/OtherExtensions/tightvnc-2.5.2-setup-32bit.msi") +
                "\" /passive"),
        0);
    EXPECT_TRUE(ProductInstalled(code));
    EXPECT_EQ(Value(kUninstall + "TightVNC", "DisplayVersion"), "2.5.2.0");
    EXPECT_EQ(Value(kUninstall + "TightVNC", "DisplayName"), "TightVNC");
    // The wizard drops the quotes and runs the uninstaller without arguments.
    std::string command = Value(kUninstall + "TightVNC", "UninstallString");
    ASSERT_GE(command.size(), 2u);
    // Drops the first and last characters, the quotes, e.g. "\"/m/u.exe\"" becomes "/m/u.exe"; the
    // size check keeps substr from running on a string too short to strip.
    command = command.substr(1, command.size() - 2);
    // An empty argument list, so removal must work with no switch at all.
    EXPECT_EQ(platform::SpawnWait(command, {}), 0);
    EXPECT_FALSE(ProductInstalled(code));
    EXPECT_FALSE(KeyExists(kUninstall + "TightVNC"));
}

TEST_F(StandinInstallersTest, WindowsInstallerUpdateReplacesMsiDll) {
    // machine_ / path names the file inside this test's own machine.
    const std::string dll = machine_ / "Windows/System32/Msi.dll";
    std::string version;
    ASSERT_EQ(platform::MsiGetFileVersion(dll, &version, 256), 0u);
    // The fresh machine's DLL reports 3.1.4000.2435; after the update the same path must report
    // 3.1.4000.3959.
    EXPECT_EQ(version, "3.1.4000.2435");
    ASSERT_EQ(
        Run("/vantorix/files/VantorixPreRequisites/WindowsInstaller-KB893803-v2-x86.exe", " "), 0);
    ASSERT_EQ(platform::MsiGetFileVersion(dll, &version, 256), 0u);
    EXPECT_EQ(version, "3.1.4000.3959");
}

}  // namespace
}  // namespace vx::test
