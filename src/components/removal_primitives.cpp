/*
 * Removes installed packages either through Windows Installer or by running the command of an
 * uninstall registry entry, and logs each uninstaller's start and exit status. Uninstall-string
 * runs are paired with a detached thread that polls for the uninstallers' confirmation and finish
 * windows and answers them. Python 2.6 products are found by listing installer products and
 * matching their names, then removed one by one with msiexec. TightVNC removal runs its uninstall
 * entry first and configures its product absent only if it is still detected.
 */
#include "components/removal_primitives.h"

#include <thread>
#include <vector>

#include "components/detection.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "components/uninstall_command.h"
#include "engine/run_log.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/msi.h"
#include "platform/process.h"
#include "platform/system.h"

namespace vx {

namespace {

constexpr const char* kTightVncKey = "TightVNC";
// The Win32 dialog command identifiers IDYES and IDCANCEL, sent as if the button had been pressed.
constexpr int kIdYes = 6;
constexpr int kIdCancel = 2;

// Top-level windows of other processes cannot be seen on this platform (the
// window calls answer "no such window"), so a wait for an uninstaller's
// window to show up could only run its full minute without purpose; it is
// made only where such windows are visible.
constexpr bool kOtherProcessWindowsVisible = false;

// Runs an uninstaller and waits for it, with both ends in the run log.
int SpawnWaitLogged(const std::string& program, const std::vector<std::string>& args) {
    // The joined text is only for the log; program and arguments go to SpawnWait separately, and
    // -1 means it could not start.
    std::string command = program;
    for (const auto& arg : args) {
        command += " " + arg;
    }
    LogRun("Uninstaller started: " + command);
    const int status = platform::SpawnWait(program, args);
    LogRun(status == -1
               ? "Uninstaller could not be started: " + command
               : "Uninstaller ended with exit status " + std::to_string(status) + ": " + command);
    return status;
}

int SpawnWaitCommandLineLogged(const std::string& program, const std::string& arguments) {
    const std::string command = program + (arguments.empty() ? "" : " " + arguments);
    LogRun("Uninstaller started: " + command);
    const int status = platform::SpawnWaitCommandLine(program, arguments);
    LogRun(status == -1
               ? "Uninstaller could not be started: " + command
               : "Uninstaller ended with exit status " + std::to_string(status) + ": " + command);
    return status;
}

bool TopLevelWindowExists(const std::string& /*title*/) {
    // Always false, and its only callers are also gated by kOtherProcessWindowsVisible.
    return false;
}

void AutoConfirmUninstall() {
    // 1000 tries at 10 ms is about 10 s. The finish loop starts only when this one ends, whether
    // it confirmed or timed out.
    for (int i = 0; i < 1000; ++i) {
        if (platform::SendCommandToWindow("Please confirm", kIdYes)) {
            break;
        }
        platform::Sleep(10);
    }
    // Closing a message box: its Cancel command, as its close box sends it.
    for (int i = 0; i < 2000; ++i) {
        if (platform::SendCommandToWindow("Uninstall Finished!", kIdCancel)) {
            break;
        }
        platform::Sleep(10);
    }
}

bool ReadUninstallString(const std::string& keyName, std::string* command) {
    // Reads with a 2048-byte buffer, from HKEY_LOCAL_MACHINE first and then HKEY_CURRENT_USER.
    return ReadUninstallValue(keyName, "UninstallString", 2048, command);
}

}  // namespace

bool ConfigureProductAbsent(const std::string& productCode) {
    return platform::MsiConfigureProduct(productCode, platform::kInstallLevelDefault,
                                         platform::kInstallStateAbsent) == platform::kMsiSuccess;
}

bool MsiexecUninstall(const std::string& productCode) {
    std::string system;
    if (platform::GetSystemDirectory(&system)) {
        // Backslashes become slashes and one trailing slash is dropped, so "C:\Windows\system32\"
        // yields "C:/Windows/system32/msiexec.exe". If the folder cannot be read, nothing runs and
        // the result is still true.
        for (char& c : system) {
            if (c == '\\')
                c = '/';
        }
        if (!system.empty() && system.back() == '/') {
            system.pop_back();
        }
        SpawnWaitLogged(system + "/msiexec.exe", {"/x", productCode, "/passive"});
    }
    return true;
}

bool RemovePython26Products() {
    // The list is read whole before anything is removed: removing a product
    // while walking the list would move the next one past the walk.
    std::vector<std::string> codes;
    std::string code;
    for (std::uint32_t index = 0;
         platform::MsiEnumProducts(index, &code) != platform::kMsiNoMoreItems; ++index) {
        std::string name;
        // rfind at position 0 is a prefix test: "Python 2.6.6" matches, "Python 2.7" does not.
        if (ReadInstalledProductName(code, &name) && name.rfind("Python 2.6", 0) == 0) {
            codes.push_back(code);
        }
    }
    for (const auto& python : codes) {
        MsiexecUninstall(python);
    }
    return true;
}

bool RunUninstallString(const std::string& keyName) {
    std::string command;
    UninstallCommand split;
    if (!ReadUninstallString(keyName, &command) || !SplitUninstallCommand(command, &split)) {
        return false;
    }
    // The confirmation thread starts before the uninstaller so it is already polling when the
    // windows appear; the exit status is ignored.
    StartAutoConfirmUninstall();
    SpawnWaitCommandLineLogged(split.program, split.arguments);
    return true;
}

bool RunUninstallEntry(const std::string& keyName, const std::optional<std::string>& windowTitle) {
    std::string command;
    if (!ReadUninstallString(keyName, &command)) {
        return false;
    }
    // One quote is stripped at each end, so "\"C:/x/uninst.exe\"" becomes C:/x/uninst.exe. The
    // whole remainder is the program, with no arguments.
    if (!command.empty() && command.front() == '"') {
        command.erase(0, 1);
    }
    if (!command.empty() && command.back() == '"') {
        command.pop_back();
    }
    if (SpawnWaitLogged(command, {}) == -1) {
        return false;
    }
    if (windowTitle && kOtherProcessWindowsVisible) {
        bool appeared = false;
        // 2400 checks at 25 ms is about 60 s for the window to appear; then up to 600 checks at 1
        // s, about 10 min, for it to close.
        for (int i = 0; i < 2400 && !appeared; ++i) {
            appeared = TopLevelWindowExists(*windowTitle);
            if (!appeared)
                platform::Sleep(25);
        }
        for (int i = 0; appeared && i < 600 && TopLevelWindowExists(*windowTitle); ++i) {
            platform::Sleep(1000);
        }
    }
    return true;
}

void StartAutoConfirmUninstall() {
    // Detached, so the polling outlives this call and nothing joins it.
    std::thread(AutoConfirmUninstall).detach();
}

std::optional<std::string> TightVncUninstallWindowTitle() {
    std::string displayName;
    if (!ReadRegString(platform::Hive::LocalMachine, std::string(kUninstallRoot) + kTightVncKey,
                       "DisplayName", 2048, &displayName)) {
        return std::nullopt;
    }
    // The trailing space is part of the title.
    return displayName + " Uninstall ";
}

bool RemoveTightVnc() {
    // The entry's result is ignored; IsProductInstalled alone decides whether the installer
    // fallback is needed.
    RunUninstallEntry(kTightVncKey, TightVncUninstallWindowTitle());
    if (!IsProductInstalled(kProductTightVnc)) {
        return true;
    }
    return ConfigureProductAbsent(kProductTightVnc);
}

}  // namespace vx
