// vantorix-sysmgr end to end: a machine prepared with vxmachine, stand-in
// installers, a stand-in package and a module archive served on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>

#include <cstdlib>

#include "components/component_names.h"
#include "components/product_codes.h"
#include "machine_setup.h"
#include "platform/files.h"
#include "support/http_server.h"
#include "support/temp_machine.h"

extern char** environ;

namespace vx {
namespace {

using namespace vx::test;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with args and the given extra environment; output captured.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv) {
    // The capture folder is temporary and goes away when this function returns, so both output
    // files are read back before the return.
    TempDir capture;
    const std::string out = capture / "out", err = capture / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdin is /dev/null, so it never sees a terminal; the repair and download tests
    // depend on this for their non-interactive answers.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env;
    // Builds the child's environment by copying each inherited NAME=value entry unless an extraEnv
    // entry has the same name, then appending all of extraEnv. Example: inherited VX_BIN_DIR=/old
    // with extra VX_BIN_DIR=/new leaves only VX_BIN_DIR=/new.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : extraEnv) {
            // Names are the text before the first '='; when there is no '=', find gives npos and
            // substr keeps the whole string.
            replaced =
                replaced || entry.substr(0, entry.find('=')) == extra.substr(0, extra.find('='));
        }
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // argv[0] is the program path itself; posix_spawn takes char* arrays, hence the const_cast,
    // and the strings outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    // posix_spawn, not posix_spawnp, so program must be a full path; there is no PATH search.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Only a normal exit sets the code; a child ended by a signal, like a failed spawn, leaves
        // exitCode at -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

void WriteScript(const std::string& path, const std::string& body) {
    WriteFile(path, "#!/bin/sh\nset -e\nvx=\"${VXMACHINE:-vxmachine}\"\n" + body);
    // The scripts must be executable for sysmgr to run them as installers.
    chmod(path.c_str(), 0755);
}

// Builds the exact text of one status --json row, with its key order and spacing; name, status and
// page are not escaped, so they must hold no quotes or backslashes.
std::string JsonRow(const std::string& name, const std::string& status, const std::string& page) {
    return "{\"name\": \"" + name + "\", \"status\": \"" + status + "\", \"page\": \"" + page +
           "\"}";
}

class SysmgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The whole test is skipped when either binary is missing from BinDir.
        if (!platform::PathExists(Sysmgr()) || !platform::PathExists(BinDir() + "/vxmachine")) {
            GTEST_SKIP() << "vantorix-sysmgr and vxmachine are not built";
        }
        // repo_ is served under /vantorix on loopback, and both server variables given to sysmgr
        // point at this server, so the files placed below are the ones sysmgr can fetch.
        server_.ServeFolder("/vantorix", repo_ / "vantorix");
        const std::string core = repo_ / "vantorix/files/InstallerDownloads/Vantorix9.3/526/";
        WriteScript(
            core + "VantorixRuntime_9_3_0_526_ReDist_120825.exe",
            "\"$vx\" msi add \"" + MakerCodes().runtime + "\" \"" + names::kRuntime +
                "\" 9.3.0.526\n"
                "folder=$(\"$vx\" path \"[ProgramFilesFolder]Haldreth AS\\Vantorix\")\n"
                "mkdir -p \"$folder\"\n"
                "\"$vx\" reg add \"HKLM\\SOFTWARE\\HALDRETH AS\\Vantorix 9.3.0.526 Runtime\" "
                "/v InstallPath /t REG_SZ /d \"$folder/\" /f\n");
        WriteScript(
            core + "VantorixGlimroxSDK_9_3_0_526_120825.exe",
            "\"$vx\" msi add \"" + MakerCodes().sdk + "\" \"" + names::kSdk + "\" 9.3.0.526\n");
        const std::string other = repo_ / "vantorix/files/OtherExtensions/";
        WriteScript(other + "Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe",
                    "test \"$1\" = /passive\n\"$vx\" msi add \"" + MakerCodes().watchdog + "\" \"" +
                        names::kWatchdog + "\" 2.0.0.5\n");
        // The TightVNC package is a zip whose manifest.ini gives the product code, a file to place
        // and a registry value; the uninstall test later checks that this file is gone.
        MakeZip(
            other + "tightvnc-2.5.2-setup-32bit.msi",
            {{"manifest.ini",
              "[Package]\nProductCode=" + std::string(kProductTightVnc) +
                  "\nProductName=TightVNC\nVersion=2.5.2.0\n[Files]\n"
                  "[ProgramFilesFolder]TightVNC\\tvnserver.exe=payload/tvnserver.exe\n"
                  "[Registry]\n1=HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                  "TightVNC|DisplayVersion|REG_SZ|2.5.2.0\n"},
             {"payload/tvnserver.exe", "server"}});
        MakeZip(repo_ / "vantorix/CameraDrivers/SMCameraClient/SMCameraClient-1.0.0.5.zip",
                {{"SMCameraClient.dll", "driver"}});
    }

    // The overload without arguments gives the binary's path; the overload below runs it.
    static std::string Sysmgr() { return BinDir() + "/vantorix-sysmgr"; }

    // Every run gets --app-folder first, plus an environment that points the machine root at
    // machine_ and both servers at the loopback server.
    Result Sysmgr(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--app-folder", app_.path()};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(
            Sysmgr(), all,
            {"VANTORIX_MACHINE_ROOT=" + machine_.root(),
             "VANTORIX_MAIN_SERVER=" + server_.BaseUrl(),
             "VANTORIX_SECONDARY_SERVER=" + server_.BaseUrl(), "VX_BIN_DIR=" + BinDir()});
    }
    // vxmachine works on the same machine root as sysmgr, with the test's own environment
    // unchanged.
    Result Vxmachine(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--root", machine_.root()};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(BinDir() + "/vxmachine", all, {});
    }

    // machine_ is the simulated machine, app_ the app folder where downloads land under
    // _VantorixInstallData, and repo_ the served content.
    TempMachine machine_;
    TempDir app_;
    TempDir repo_;
    TestHttpServer server_;
};

TEST_F(SysmgrTest, StatusOfAMachinePreparedWithVxmachine) {
    ASSERT_EQ(
        Vxmachine({"msi", "add", MakerCodes().sdk, "Vantorix Glimrox 9.3.0.520 SDK", "9.3.0.520"})
            .exitCode,
        0);
    // A Python 2.6.5 entry under an arbitrary product code is what gives the Python row Version
    // Mismatch.
    ASSERT_EQ(Vxmachine({"msi", "add", "{11111111-2222-3333-4444-555555555555}", "Python 2.6.5",
                         "2.6.5150"})
                  .exitCode,
              0);
    // The registry value Install=1 under the NDP v2.0.50727 key is what gives .NET 2 the status
    // Installed.
    ASSERT_EQ(
        Vxmachine({"reg", "add", "HKLM\\SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
                   "/v", "Install", "/t", "REG_DWORD", "/d", "1", "/f"})
            .exitCode,
        0);
    // A pywin32 uninstall entry alone gives the Reinstall Needed row.
    ASSERT_EQ(
        Vxmachine({"reg", "add",
                   "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pywin32-py2.6",
                   "/v", "DisplayName", "/t", "REG_SZ", "/d", "Python 2.6 pywin32-216", "/f"})
            .exitCode,
        0);
    const Result result = Sysmgr({"status", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only a subset of all rows, listed in the order they must appear.
    const std::vector<std::string> rows = {
        JsonRow(names::kVc2005, "Not Installed", "Prerequisites"),
        JsonRow(names::kDotNet2, "Installed", "Prerequisites"),
        JsonRow(names::kWindowsInstaller31, "Installed", "Prerequisites"),
        JsonRow(names::kRuntime, "Not Installed", "CoreComponents"),
        JsonRow(names::kSdk, "Version Mismatch", "CoreComponents"),
        JsonRow(names::kPython266, "Version Mismatch", "Extensions"),
        JsonRow(names::kPywin32, "Reinstall Needed", "Extensions"),
        JsonRow(names::kOpenCV242, "Not Installed", "Extensions"),
        JsonRow(names::kBionicApi, "Not Installed", "Modules"),
        JsonRow(names::kTrellon, "Not Installed", "Utilities"),
        JsonRow(names::kSmCameraDriver, "Not Installed", "CameraDrivers"),
    };
    // Each row is searched from where the previous one was found, so a row that comes out earlier
    // than expected fails the search.
    std::size_t at = 0;
    for (const auto& row : rows) {
        const auto found = result.out.find(row, at);
        ASSERT_NE(found, std::string::npos) << row << "\n" << result.out;
        at = found;  // page order
    }
    EXPECT_EQ(result.out.front(), '[');
    // Each row object holds exactly one '{', so this fixes the total row count at 21.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '{'), 21);

    // The plain text form has padded columns: page, name, then status.
    const Result text = Sysmgr({"status"});
    EXPECT_NE(
        text.out.find("CoreComponents  Vantorix Glimrox 9.3.0.526 SDK         Version Mismatch"),
        std::string::npos)
        << text.out;
}

TEST_F(SysmgrTest, InstallsABatchAndUninstallsItAgain) {
    // All three components go in one batch; progress lines like "Installing component 3 of 3" go
    // to stderr, results to stdout.
    Result result = Sysmgr({"install", names::kRuntime, names::kWatchdog, names::kTightVnc});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(std::string(names::kRuntime) + ": Installed (Ok)"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(std::string(names::kTightVnc) + ": Installed (Ok)"),
              std::string::npos);
    EXPECT_NE(result.err.find("Installing component 3 of 3"), std::string::npos) << result.err;

    // The camera driver is installed only after the runtime; RefusalsAndWrongUse shows it is
    // refused without it.
    result = Sysmgr({"install", names::kSmCameraDriver});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;

    result = Sysmgr({"status", "--json"});
    for (const char* name : {names::kRuntime, names::kWatchdog, names::kTightVnc}) {
        EXPECT_NE(result.out.find("\"" + std::string(name) + "\", \"status\": \"Installed\""),
                  std::string::npos)
            << name << "\n"
            << result.out;
    }
    EXPECT_NE(result.out.find(JsonRow(names::kSmCameraDriver, "Installed", "CameraDrivers")),
              std::string::npos);

    // The driver is listed before the runtime, and stderr numbers the components from 1 in the
    // given order.
    result = Sysmgr(
        {"uninstall", names::kSmCameraDriver, names::kTightVnc, names::kWatchdog, names::kRuntime});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.err.find("Uninstalling component 1 of 4: Shared Memory Camera Driver"),
              std::string::npos)
        << result.err;
    result = Sysmgr({"status", "--json"});
    for (const char* name :
         {names::kRuntime, names::kWatchdog, names::kTightVnc, names::kSmCameraDriver}) {
        EXPECT_NE(result.out.find("\"" + std::string(name) + "\", \"status\": \"Not Installed\""),
                  std::string::npos)
            << name << "\n"
            << result.out;
    }
    // The file placed from the TightVNC manifest must be removed from the machine root.
    EXPECT_FALSE(platform::PathExists(machine_.root() + "/Program Files/TightVNC/tvnserver.exe"));
}

TEST_F(SysmgrTest, RepairAsksFirstAndReinstalls) {
    ASSERT_EQ(
        Vxmachine({"msi", "add", MakerCodes().sdk, "Vantorix Glimrox 9.3.0.520 SDK", "9.3.0.520"})
            .exitCode,
        0);
    // No terminal and no --yes: the repair question is answered No.
    Result result = Sysmgr({"repair"});
    // A declined repair ends with exit code 1, after the faulty components are listed on stdout.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Errors are observed in existing installations."), std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find(std::string(names::kSdk) + ": Version Mismatch"), std::string::npos)
        << result.out;

    // --yes comes before the subcommand and answers the question Yes.
    result = Sysmgr({"--yes", "repair"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(std::string(names::kSdk) + ": Installed (Ok)"), std::string::npos)
        << result.out;
    // Once the SDK is fixed, nothing is left to repair and stdout holds only this line.
    result = Sysmgr({"repair"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "No component needs a repair.\n");
}

TEST_F(SysmgrTest, RefusalsAndWrongUse) {
    // Modules are refused with exit code 1 while the runtime is not installed.
    Result result = Sysmgr({"install", names::kSmCameraDriver});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Error - Vantorix 9.3.0.526 Runtime should installed on the computer "
                              "before installing or removing the modules."),
              std::string::npos)
        << result.err;
    result = Sysmgr({"install", "No Such Component"});
    // Wrong use (unknown component, unknown subcommand, unknown Korvlib build) exits with 2, while
    // refused or failed work exits with 1.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Unknown component: No Such Component"), std::string::npos);
    result = Sysmgr({"frobnicate"});
    EXPECT_EQ(result.exitCode, 2);
    result = Sysmgr({"korvlib", "9"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Unknown Korvlib build: 9"), std::string::npos);

    // .NET cannot be removed: the dialog's failure is aborted, the batch fails.
    ASSERT_EQ(
        Vxmachine({"reg", "add", "HKLM\\SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
                   "/v", "Install", "/t", "REG_DWORD", "/d", "1", "/f"})
            .exitCode,
        0);
    // The .NET key added above makes .NET 2 count as installed, so an uninstall is attempted and
    // fails.
    result = Sysmgr({"uninstall", names::kDotNet2});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Unable to uninstall the product."), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(std::string(names::kDotNet2) + ": Installed (Uninstall Error)"),
              std::string::npos)
        << result.out;

    // A failed download: without a terminal and without --ignore-all the
    // error choice is Quit.
    result = Sysmgr({"download", names::kVc2005});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(
        result.err.find("Error - Unable to download the component 'vc2005sp1 - redist_x86.exe'"),
        std::string::npos)
        << result.err;
    // With --ignore-all the vc2005 failure is skipped and the watchdog still downloads, to the
    // Utilities folder rather than its OtherExtensions folder on the server.
    result = Sysmgr({"--ignore-all", "download", names::kVc2005, names::kWatchdog});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(platform::PathExists(
        app_ / "_VantorixInstallData/Utilities/Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe"));
    EXPECT_NE(result.err.find("Successfully downloaded the files.\nDownload directory - " +
                              app_.path() + "/_VantorixInstallData"),
              std::string::npos);
    // Removes what the previous download put under _VantorixInstallData.
    result = Sysmgr({"delete-downloads"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(platform::PathExists(
        app_ / "_VantorixInstallData/Utilities/Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe"));
}

}  // namespace
}  // namespace vx
