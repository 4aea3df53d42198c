/*
 * Answers yes/no questions about what is installed by reading the installer database in its three
 * install contexts, the uninstall and vendor registry keys under the machine and current-user
 * hives, environment variables and files on disk. The checks build on one another.
 * IsRuntimeInstalled combines IsProductInstalled with ProductNameDiffers, and
 * GetRuntimeInstallPath and the folder helpers gate on those before reading further. Most failed
 * reads make a query answer false. ProductNameDiffers and IsTightVncVersionOther answer true
 * instead, so an unreadable name or version counts as different.
 */
#include "components/detection.h"

#include <cstdlib>
#include <fstream>

#include "components/component_names.h"
#include "components/file_sets.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/msi.h"
#include "platform/paths.h"

namespace vx {

namespace {

using platform::MsiContext;

// Order matters: lookups stop at the first context that answers, so a machine-wide install is
// found before a per-user one.
constexpr MsiContext kContexts[] = {MsiContext::Machine, MsiContext::UserManaged,
                                    MsiContext::UserUnmanaged};

constexpr const char* kPython26Prefix = "Python 2.6";
// The single %s is replaced once, in GetRuntimeInstallPath, by names::kRuntime.
constexpr const char* kRuntimeKey = "SOFTWARE\\HALDRETH AS\\%s";
constexpr const char* kTightVncKey = "TightVNC";
constexpr const char* kTightVncVersion = "2.5.2.0";

}  // namespace

bool IsProductInstalled(const std::string& productCode) {
    // Any context that returns success counts; the version text itself is discarded and only the
    // read's success is used.
    for (MsiContext context : kContexts) {
        std::string version;
        if (platform::MsiGetProductInfoEx(productCode, context, "VersionString", &version, 64) ==
            platform::kMsiSuccess) {
            return true;
        }
    }
    return false;
}

bool UninstallKeyExists(const std::string& keyName) {
    const std::string key = kUninstallRoot + keyName;
    // The machine hive is tried first, then the current user's, with a fresh RegKey each pass so a
    // failed open in one hive doesn't carry over.
    for (platform::Hive hive : {platform::Hive::LocalMachine, platform::Hive::CurrentUser}) {
        platform::RegKey regKey;
        if (regKey.Open(hive, key, platform::RegAccess::Read) == platform::kErrorSuccess) {
            return true;
        }
    }
    return false;
}

bool UninstallDisplayNameIs(const std::string& keyName, const std::string& text) {
    const std::string key = kUninstallRoot + keyName;
    for (platform::Hive hive : {platform::Hive::LocalMachine, platform::Hive::CurrentUser}) {
        std::string name;
        // A name that reads but differs in the machine hive doesn't end the search; the user hive
        // is still compared.
        if (ReadRegString(hive, key, "DisplayName", 2048, &name) && name == text) {
            return true;
        }
    }
    return false;
}

bool ProductNameDiffers(const std::string& productCode, const std::string& name) {
    // A product that is not installed answers false, so a missing product is never reported as
    // renamed.
    if (!IsProductInstalled(productCode)) {
        return false;
    }
    std::string installed;
    if (platform::MsiGetProductInfo(productCode, "InstalledProductName", &installed, 512) !=
        platform::kMsiSuccess) {
        // An unreadable name counts as different, which makes IsRuntimeInstalled report the
        // runtime as not installed.
        return true;
    }
    return !names::SameName(installed, name);
}

bool ReadInstalledProductName(const std::string& productCode, std::string* name) {
    // Stops at the first context that answers, in kContexts order.
    for (MsiContext context : kContexts) {
        if (platform::MsiGetProductInfoEx(productCode, context, "InstalledProductName", name,
                                          256) == platform::kMsiSuccess) {
            return true;
        }
    }
    return false;
}

int CountPython26Products() {
    int count = 0;
    std::string code;
    // The enumeration ends only when the installer reports kMsiNoMoreItems.
    for (std::uint32_t index = 0;
         platform::MsiEnumProducts(index, &code) != platform::kMsiNoMoreItems; ++index) {
        std::string name;
        // An rfind at position 0 is a prefix test that is case-sensitive: "Python 2.6.6" matches,
        // "My Python 2.6" does not.
        if (ReadInstalledProductName(code, &name) && name.rfind(kPython26Prefix, 0) == 0) {
            ++count;
        }
    }
    return count;
}

bool IsDotNet2Installed() {
    platform::RegKey key;
    if (key.Open(platform::Hive::LocalMachine,
                 "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
                 platform::RegAccess::Read) != platform::kErrorSuccess) {
        return false;
    }
    std::uint32_t install = 0;
    // A key that is present but has Install unreadable or not equal to 1 counts as absent.
    return key.QueryDword("Install", &install) == platform::kErrorSuccess && install == 1;
}

bool IsWindowsInstaller3() {
    std::string system;
    if (!platform::GetSystemDirectory(&system)) {
        return false;
    }
    for (char& c : system) {
        if (c == '\\')
            c = '/';
    }
    if (!system.empty() && system.back() == '/') {
        system.pop_back();
    }
    std::string version;
    if (platform::MsiGetFileVersion(system + "/Msi.dll", &version, 256) != platform::kMsiSuccess) {
        return false;
    }
    // Only the major part before the first dot is compared: "3.1.4000.2435" gives 3, which is
    // above 2. A version with no dot, or one that starts with a dot, is rejected.
    const auto dot = version.find('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    return std::atoi(version.substr(0, dot).c_str()) > 2;
}

bool IsRuntimeInstalled() {
    // ProductNameDiffers checks installation again itself; the first call only short-circuits the
    // pair.
    const std::string& code = MakerCodes().runtime;
    return IsProductInstalled(code) && !ProductNameDiffers(code, names::kRuntime);
}

bool GetRuntimeInstallPath(std::string* path) {
    if (!IsRuntimeInstalled()) {
        return false;
    }
    // The template's %s is replaced by names::kRuntime to form the vendor key under the machine
    // hive.
    std::string key = kRuntimeKey;
    key.replace(key.find("%s"), 2, names::kRuntime);
    platform::RegKey regKey;
    // The open only confirms that the key exists; the value is then read through ReadRegString on
    // the same path.
    if (regKey.Open(platform::Hive::LocalMachine, key, platform::RegAccess::Read) !=
        platform::kErrorSuccess) {
        return false;
    }
    std::string value;
    if (!ReadRegString(platform::Hive::LocalMachine, key, "InstallPath", 260, &value) ||
        !platform::IsFullPath(value)) {
        // An empty or relative folder would put every module below the
        // current folder.
        return false;
    }
    *path = value;
    return true;
}

bool GetProgramFilesFolder(std::string* path) {
    std::string value;
    // ProgramFiles is preferred; ProgramFiles(x86) is used only when the first variable can't be
    // read.
    if (!platform::GetEnvironmentVariable("ProgramFiles", &value) &&
        !platform::GetEnvironmentVariable("ProgramFiles(x86)", &value)) {
        return false;
    }
    // Values longer than 1023 characters are rejected, not truncated.
    if (value.size() > 1023) {
        return false;
    }
    if (!value.empty() && (value.back() == '/' || value.back() == '\\')) {
        value.pop_back();
    }
    *path = value;
    return true;
}

bool GetTrellonFolder(std::string* path) {
    std::string programFiles;
    if (!GetProgramFilesFolder(&programFiles)) {
        return false;
    }
    *path = programFiles + "/" + kTrellonMakerFolder + "/" + kTrellonFolder;
    return true;
}

bool GetTightVncVersion(std::string* version, bool* fromRegistry) {
    // The uninstall entry's version is preferred; the installer database is consulted only when
    // that entry can't be read.
    if (ReadUninstallValue(kTightVncKey, "DisplayVersion", 2048, version)) {
        *fromRegistry = true;
        return true;
    }
    if (IsProductInstalled(kProductTightVnc) &&
        platform::MsiGetProductInfo(kProductTightVnc, "VersionString", version, 512) ==
            platform::kMsiSuccess) {
        *fromRegistry = false;
        return true;
    }
    return false;
}

bool IsTightVncVersionOther() {
    std::string version;
    bool fromRegistry = false;
    if (!GetTightVncVersion(&version, &fromRegistry)) {
        // A version that can't be found counts as other, so a missing install is reported as not
        // matching.
        return true;
    }
    // Registry text must match kTightVncVersion exactly; database text is compared through
    // names::SameName.
    return fromRegistry ? version != kTightVncVersion : !names::SameName(version, kTightVncVersion);
}

bool IsTrellonComplete() {
    std::string folder;
    // The folder must exist as a directory before each file of TrellonFileSet is tested.
    return GetTrellonFolder(&folder) && platform::IsDirectory(folder) &&
           IsFileSetComplete(folder, TrellonFileSet());
}

bool IsTrellonVersionOther() {
    std::string folder;
    // A missing folder or version file answers false; only a readable file whose first line
    // differs counts as other.
    if (!GetTrellonFolder(&folder) || !platform::PathExists(folder)) {
        return false;
    }
    std::ifstream file(platform::NativePath(JoinPath(folder, kTrellonVersionFile)));
    if (!file) {
        return false;
    }
    std::string line;
    std::getline(file, line);
    // A carriage return left by a CRLF line ending is stripped so that the text matches.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // Only the first line is compared, and the comparison is exact.
    return line != names::kTrellon;
}

}  // namespace vx
