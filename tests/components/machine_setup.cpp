/*
 * Sets up machine state for component tests and reads it back: products, registry strings and
 * DWORDs, uninstall entries, a runtime folder, file sets, zip files and the machine Path. Write
 * helpers throw std::runtime_error when a step fails, so a setup failure ends the test instead of
 * letting it check the wrong state. Read helpers ignore failures and return the string as read,
 * which is "" for a missing value. InstallRuntime builds on AddProduct, SetString and WriteFile.
 * MachinePath and SetMachinePath share kEnvironmentKey, the key the machine Path functions under
 * test use.
 */
#include "machine_setup.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "components/component_names.h"
#include "components/file_sets.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "support/temp_machine.h"
#include "support/zip_builder.h"

namespace vx::test {

namespace {
constexpr const char* kEnvironmentKey =
    "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
}

// Any failure from MsiAddProduct is rethrown with its error text.
void AddProduct(const std::string& code, const std::string& name, platform::MsiContext context,
                const std::string& version) {
    std::string error;
    platform::MsiProduct product{code, name, version, context};
    if (!platform::MsiAddProduct(product, &error)) {
        throw std::runtime_error("cannot add product: " + error);
    }
}

// Create opens or creates the key; if either the open or the write fails, the helper throws. The
// type lets Path be written as ExpandSz.
void SetString(platform::Hive hive, const std::string& key, const std::string& name,
               const std::string& value, platform::RegType type) {
    platform::RegKey regKey;
    if (regKey.Create(hive, key, platform::RegAccess::Write) != platform::kErrorSuccess ||
        regKey.SetString(name, value, type) != platform::kErrorSuccess) {
        throw std::runtime_error("cannot write " + key);
    }
}

void SetDword(platform::Hive hive, const std::string& key, const std::string& name,
              std::uint32_t value) {
    platform::RegKey regKey;
    if (regKey.Create(hive, key, platform::RegAccess::Write) != platform::kErrorSuccess ||
        regKey.SetDword(name, value) != platform::kErrorSuccess) {
        throw std::runtime_error("cannot write " + key);
    }
}

// The status from ReadRegString is ignored; a missing value gives "", and reads are capped at
// 65536.
std::string GetString(platform::Hive hive, const std::string& key, const std::string& name) {
    std::string value;
    ReadRegString(hive, key, name, 65536, &value);
    return value;
}

// The key is created even when displayName is empty; only then is DisplayName left out. A failed
// DisplayName write is not reported.
void AddUninstallEntry(const std::string& keyName, const std::string& displayName,
                       platform::Hive hive) {
    const std::string key = std::string(kUninstallRoot) + keyName;
    platform::RegKey regKey;
    if (regKey.Create(hive, key, platform::RegAccess::Write) != platform::kErrorSuccess) {
        throw std::runtime_error("cannot create " + key);
    }
    if (!displayName.empty()) {
        regKey.SetString("DisplayName", displayName);
    }
}

// The returned folder ends in a slash, so callers add a name straight onto it, e.g. folder +
// "OpenCv242".
std::string InstallRuntime() {
    AddProduct(MakerCodes().runtime, names::kRuntime);
    const std::string folder = platform::MachineRoot() + "/Program Files/Haldreth AS/Vantorix/";
    SetString(platform::Hive::LocalMachine, "SOFTWARE\\HALDRETH AS\\Vantorix 9.3.0.526 Runtime",
              "InstallPath", folder);
    WriteFile(folder + "Vantorix.dll", "runtime");
    return folder;
}

// Each file's content is its own relative name, so a wrong copy can be told apart from the right
// one.
void WriteFileSet(const std::string& folder, const std::vector<std::string>& set) {
    for (const auto& file : set) {
        WriteFile(JoinPath(folder, file), file);
    }
}

// Registers Python 2.6.6 as a product and adds the pywin32, pyserial and numpy uninstall entries.
void InstallOpenCV2Dependencies() {
    AddProduct(kProductPython266, names::kPython266);
    AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216");
    AddUninstallEntry("pyserial-py3k-py2.6", "Python 2.6 pyserial-2.5-rc1");
    AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.6.1");
}

void MakeZip(const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<ZipEntryData> zipEntries;
    for (const auto& [name, content] : entries) {
        zipEntries.push_back(ZipEntryData{name, content});
    }
    WriteFile(path, "");  // creates the parent folders
    WriteZip(path, zipEntries);
}

// Backslashes become forward slashes for zip entry names; e.g. "bin\\a.dll" becomes "bin/a.dll"
// with the content "content of bin/a.dll".
std::vector<std::pair<std::string, std::string>> FileSetEntries(
    const std::vector<std::string>& set) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& file : set) {
        std::string name = file;
        for (char& c : name) {
            if (c == '\\')
                c = '/';
        }
        entries.emplace_back(name, "content of " + name);
    }
    return entries;
}

std::string MachinePath() {
    return GetString(platform::Hive::LocalMachine, kEnvironmentKey, "Path");
}

// Path is written as ExpandSz, the type IsStoredAsExpandableString expects after an append.
void SetMachinePath(const std::string& value) {
    SetString(platform::Hive::LocalMachine, kEnvironmentKey, "Path", value,
              platform::RegType::ExpandSz);
}

}  // namespace vx::test
