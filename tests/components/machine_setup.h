#pragma once
// Helpers that prepare a test machine the way installers leave it: products
// in the installer database, uninstall entries, the runtime's folder and
// module files, and zip archives made in the test.
#include <string>
#include <utility>
#include <vector>

#include "platform/msi.h"
#include "platform/registry.h"

namespace vx::test {

void AddProduct(const std::string& code, const std::string& name,
                platform::MsiContext context = platform::MsiContext::Machine,
                const std::string& version = "1.0.0");
void SetString(platform::Hive hive, const std::string& key, const std::string& name,
               const std::string& value, platform::RegType type = platform::RegType::Sz);
void SetDword(platform::Hive hive, const std::string& key, const std::string& name,
              std::uint32_t value);
std::string GetString(platform::Hive hive, const std::string& key, const std::string& name);

// An uninstall entry under HKEY_LOCAL_MACHINE (or the given hive) with a
// "DisplayName" (none when empty).
void AddUninstallEntry(const std::string& keyName, const std::string& displayName,
                       platform::Hive hive = platform::Hive::LocalMachine);

// The runtime 9.3.0.526 installed with its "InstallPath": returns the
// runtime folder (ending in '/').
std::string InstallRuntime();
// Every file of set in folder (created with its sub-folders).
void WriteFileSet(const std::string& folder, const std::vector<std::string>& set);
// The Python 2.6.6 product and the three 2D packages' entries with their
// expected display names, and numpy's: what an OpenCV 2.x module needs.
void InstallOpenCV2Dependencies();

// A zip archive at path with (entry name, content) pairs.
void MakeZip(const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& entries);
// The entries of a file set (each with a little content).
std::vector<std::pair<std::string, std::string>> FileSetEntries(
    const std::vector<std::string>& set);

// The machine "Path" value.
std::string MachinePath();
void SetMachinePath(const std::string& value);

}  // namespace vx::test
