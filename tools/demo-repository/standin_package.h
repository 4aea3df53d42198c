#pragma once
// Stand-in Windows Installer packages (.msi): a zip archive with
// "manifest.ini" (product, files, registry values) and the payload files,
// which the machine's msiexec stand-in applies and reverses.
#include <string>
#include <vector>

#include "zip_writer.h"

namespace vx::demo {

inline constexpr const char* kUninstallRoot =
    "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct PackageFile {
    std::string destination;  // starts with a folder token, e.g. "[ProgramFilesFolder]..."
    std::string content;
    bool executable = false;
    EntryTime time;
};

struct PackageValue {
    std::string key;   // "HKLM\SOFTWARE\..."
    std::string name;  // empty: the default value
    std::string type;  // REG_SZ, REG_EXPAND_SZ or REG_DWORD
    std::string data;  // may hold folder tokens
};

struct StandinPackage {
    std::string productCode;
    std::string productName;
    std::string version;
    std::string context = "machine";
    std::vector<PackageFile> files;
    std::vector<PackageValue> values;

    void AddFile(const std::string& destination, const std::string& content,
                 bool executable = false, const EntryTime& time = EntryTime{});
    void AddValue(const std::string& key, const std::string& name, const std::string& data,
                  const std::string& type = "REG_SZ");
    // The uninstall entry that Windows Installer writes for a product:
    // "Uninstall\{CODE}" with DisplayName, DisplayVersion, Publisher,
    // InstallLocation and "MsiExec.exe /X{CODE}" as UninstallString.
    void AddProductUninstallEntry(const std::string& publisher, const std::string& installLocation);
};

std::string ManifestText(const StandinPackage& package);
// Writes the package archive; throws std::runtime_error on failure. A
// non-empty cabinet is stored as "Data1.cab", an entry that the manifest
// does not name (it only gives the package its size).
void WritePackage(const StandinPackage& package, const std::string& path,
                  const std::string& cabinet = {});
// The package archive as bytes (written through a scratch file beside scratchBase).
std::string PackageBytes(const StandinPackage& package, const std::string& scratchBase);

std::string ReadBinaryFile(const std::string& path);

}  // namespace vx::demo
