/*
 * Dispatches per-component work by case-insensitive name: post-install configuration, repair of a
 * component whose status is an error, and plain removal. Each dispatcher tests names in a fixed
 * order and falls through to a default. The anonymous helpers map names to Python package
 * uninstall keys, archive-module removal routines and the maker's product codes, so repair and
 * removal share one lookup for each group. Registry writes go to the local-machine hive.
 */
#include "components/component_actions.h"

#include <functional>
#include <string>
#include <vector>

#include "components/catalog.h"
#include "components/component_names.h"
#include "components/detection.h"
#include "components/install_texts.h"
#include "components/machine_path.h"
#include "components/module_removal.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "components/removal_primitives.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "ui/host.h"

namespace vx {

namespace {

constexpr const char* kPythonInstallPathKey = "Software\\Python\\PythonCore\\2.6\\InstallPath";
constexpr const char* kOpenCV11Key = "Open Source Computer Vision Library_is1";

// Replaces each "%s" with value and copies every other character, a lone or trailing "%" included;
// example: "%sLib;%sDLLs" with "C:\Py\" gives "C:\Py\Lib;C:\Py\DLLs".
std::string Format(const std::string& format, const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            text += value;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

// Fails without touching Path when the runtime install path can't be read; folder is appended to
// it as is.
bool AppendRuntimeModuleToPath(const char* folder) {
    std::string runtime;
    return GetRuntimeInstallPath(&runtime) && AppendToMachinePath(runtime + folder);
}

// The package-uninstaller entry of each Python extension package.
const char* PythonPackageKey(const std::string& name) {
    static const std::pair<const char*, const char*> keys[] = {
        {names::kPywin32, "pywin32-py2.6"},
        {names::kPyserial, "pyserial-py3k-py2.6"},
        {names::kScipy, "scipy-py2.6"},
        {names::kNumpy, "numpy-py2.6"},
        {names::kCtypesOpenCV, "ctypes-opencv-py2.6"},
    };
    for (const auto& [component, key] : keys) {
        if (names::SameName(name, component))
            return key;
    }
    return nullptr;
}

// The archive modules' removal routines.
std::function<bool()> ModuleRemoval(const std::string& name) {
    static const std::pair<const char*, bool (*)()> routines[] = {
        {names::kOpenCV231, RemoveOpenCV231Module},
        {names::kOpenCV242, RemoveOpenCV242Module},
        {names::kIpp, RemoveIppModule},
        {names::kBionicApi, RemoveBionicApiModule},
        {names::kSmCameraDriver, RemoveSmCameraDriver},
        {names::kTrellon, RemoveTrellonModule},
    };
    for (const auto& [component, routine] : routines) {
        if (names::SameName(name, component))
            return routine;
    }
    return nullptr;
}

// The maker's packages, removed through the installer database.
const std::string* MakerProductCode(const std::string& name) {
    const MakerProductCodes& codes = MakerCodes();
    if (names::SameName(name, names::kRuntime))
        return &codes.runtime;
    if (names::SameName(name, names::kSdk))
        return &codes.sdk;
    if (names::SameName(name, names::kWatchdog))
        return &codes.watchdog;
    return nullptr;
}

}  // namespace

bool RegisterPywin32Paths(ui::Host& host) {
    std::string installPath;
    // The machine hive is tried first, then the current user; an empty value also counts as
    // failure. The formats put folder names straight after the install path, so no separator is
    // inserted between them.
    if ((!ReadRegString(platform::Hive::LocalMachine, kPythonInstallPathKey, "", 260,
                        &installPath) &&
         !ReadRegString(platform::Hive::CurrentUser, kPythonInstallPathKey, "", 260,
                        &installPath)) ||
        installPath.empty()) {
        host.MessageBox(
            "Warning: Unable to retrieve the Python 2.6.5 installation path.\nContinuing with the "
            "remaining installations.",
            ui::kAppTitle, ui::Buttons::Ok);
        return false;
    }
    static const std::pair<const char*, const char*> paths[] = {
        {"SOFTWARE\\Python\\PythonCore\\2.6\\PythonPath", "%sLib;%sDLLs;%sLib\\lib-tk"},
        {"SOFTWARE\\Python\\PythonCore\\2.6\\PythonPath\\Pythonwin",
         "%slib\\site-packages\\Pythonwin"},
        {"SOFTWARE\\Python\\PythonCore\\2.6\\PythonPath\\win32",
         "%slib\\site-packages\\win32;%slib\\site-packages\\win32\\lib"},
        {"SOFTWARE\\Python\\PythonCore\\2.6\\PythonPath\\win32com", "%slib\\site-packages"},
    };
    // A key that can't be created is skipped silently, so the function still returns true after a
    // partial write.
    for (const auto& [key, format] : paths) {
        platform::RegKey regKey;
        if (regKey.Create(platform::Hive::LocalMachine, key, platform::RegAccess::Write) ==
            platform::kErrorSuccess) {
            regKey.SetString("", Format(format, installPath));
        }
    }
    return true;
}

bool AddOpenCV11BinToPath() {
    std::string location;
    // A missing value or a path that is not a full path stops here; a trailing slash or backslash
    // is then dropped before "/bin" is added.
    if (!ReadUninstallValue(kOpenCV11Key, "InstallLocation", 2048, &location) ||
        !platform::IsFullPath(location)) {
        return false;
    }
    if (!location.empty() && (location.back() == '\\' || location.back() == '/')) {
        location.pop_back();
    }
    return AppendToMachinePath(location + "/bin");
}

bool RunCustomActions(ui::Host& host, const ComponentRecord& record) {
    const std::string& name = record.m_strName;
    if (names::SameName(name, names::kPywin32))
        return RegisterPywin32Paths(host);
    if (names::SameName(name, names::kOpenCV11))
        return AddOpenCV11BinToPath();
    if (names::SameName(name, names::kOpenCV231))
        return AppendRuntimeModuleToPath("OpenCv23");
    if (names::SameName(name, names::kOpenCV242))
        return AppendRuntimeModuleToPath("OpenCv242");
    return true;
}

int RepairComponent(const ComponentRecord& record) {
    if (!HasInstallError(record.StatusText())) {
        return 1;
    }
    const std::string& name = record.m_strName;
    // Turns a removal's success into the 1/-1 convention of this function.
    const auto result = [](bool done) { return done ? 1 : -1; };
    // This removal reports no result, so repairing Python always counts as done.
    if (names::SameName(name, names::kPython266)) {
        RemovePython26Products();
        return 1;
    }
    if (const char* key = PythonPackageKey(name))
        return result(RunUninstallString(key));
    if (auto removal = ModuleRemoval(name))
        return result(removal());
    if (const std::string* code = MakerProductCode(name)) {
        return result(ConfigureProductAbsent(*code));
    }
    if (names::SameName(name, names::kTightVnc))
        return result(RemoveTightVnc());
    // Names with no removal route, such as the redistributables, count as repaired without any
    // action.
    return 1;
}

bool RemoveComponent(const ComponentRecord& record) {
    const std::string& name = record.m_strName;
    // Unlike repair, removal also handles the two redistributables, through the same
    // product-absent configuration.
    if (names::SameName(name, names::kVc2005))
        return ConfigureProductAbsent(kProductVc2005);
    if (names::SameName(name, names::kVc2008))
        return ConfigureProductAbsent(kProductVc2008);
    // Python is uninstalled by its product code through msiexec, not by the catch-all removal used
    // on repair.
    if (names::SameName(name, names::kPython266))
        return MsiexecUninstall(kProductPython266);
    if (const char* key = PythonPackageKey(name))
        return RunUninstallString(key);
    if (names::SameName(name, names::kOpenCV11))
        return RunUninstallEntry(kOpenCV11Key, std::nullopt);
    if (auto removal = ModuleRemoval(name))
        return removal();
    if (const std::string* code = MakerProductCode(name))
        return ConfigureProductAbsent(*code);
    if (names::SameName(name, names::kTightVnc))
        return RemoveTightVnc();
    return false;  // .NET 2.0, Windows Installer 3.1 and anything unknown
}

}  // namespace vx
