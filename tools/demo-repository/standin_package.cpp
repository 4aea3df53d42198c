#include "standin_package.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vx::demo {

namespace {

std::string BaseName(const std::string& destination) {
    // ']' is included so that "[SystemFolder]msiexec" gives "msiexec"; both kinds of slash end a
    // folder.
    const auto at = destination.find_last_of("\\/]");
    return at == std::string::npos ? destination : destination.substr(at + 1);
}

std::string EntryName(std::size_t index, const std::string& destination) {
    // The 1-based index keeps entries distinct even when destinations share a base name: index 0
    // with ".../ReadMe.txt" gives "payload/1/ReadMe.txt".
    return "payload/" + std::to_string(index + 1) + "/" + BaseName(destination);
}

}  // namespace

void StandinPackage::AddFile(const std::string& destination, const std::string& content,
                             bool executable, const EntryTime& time) {
    files.push_back({destination, content, executable, time});
}

void StandinPackage::AddValue(const std::string& key, const std::string& name,
                              const std::string& data, const std::string& type) {
    values.push_back({key, name, type, data});
}

void StandinPackage::AddProductUninstallEntry(const std::string& publisher,
                                              const std::string& installLocation) {
    // The product code is appended as it is, so a braced code gives "Uninstall\{CODE}".
    const std::string key = kUninstallRoot + productCode;
    AddValue(key, "DisplayName", productName);
    AddValue(key, "DisplayVersion", version);
    AddValue(key, "Publisher", publisher);
    AddValue(key, "InstallLocation", installLocation);
    AddValue(key, "UninstallString", "MsiExec.exe /X" + productCode);
}

std::string ManifestText(const StandinPackage& package) {
    std::ostringstream out;
    out << "[Package]\r\n"
        << "ProductCode=" << package.productCode << "\r\n"
        << "ProductName=" << package.productName << "\r\n"
        << "Version=" << package.version << "\r\n"
        << "Context=" << package.context << "\r\n"
        << "[Files]\r\n";
    for (std::size_t i = 0; i < package.files.size(); ++i) {
        out << package.files[i].destination << "=" << EntryName(i, package.files[i].destination)
            << "\r\n";
    }
    out << "[Registry]\r\n";
    for (std::size_t i = 0; i < package.values.size(); ++i) {
        const auto& v = package.values[i];
        // Values are numbered from 1, and their fields are joined with '|' without escaping.
        out << i + 1 << "=" << v.key << "|" << v.name << "|" << v.type << "|" << v.data << "\r\n";
    }
    return out.str();
}

void WritePackage(const StandinPackage& package, const std::string& path,
                  const std::string& cabinet) {
    ZipWriter zip(path);
    zip.Add("manifest.ini", ManifestText(package));
    for (std::size_t i = 0; i < package.files.size(); ++i) {
        const auto& f = package.files[i];
        zip.Add(EntryName(i, f.destination), f.content, f.executable, f.time);
    }
    if (!cabinet.empty()) {
        // The cabinet is added with AddStored instead of Add.
        zip.AddStored("Data1.cab", cabinet);
    }
    zip.Close();
}

std::string ReadBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

std::string PackageBytes(const StandinPackage& package, const std::string& scratchBase) {
    const std::string scratch = scratchBase + ".package.tmp";
    WritePackage(package, scratch);
    std::string bytes = ReadBinaryFile(scratch);
    // The scratch file is deleted only after its bytes have been read.
    std::remove(scratch.c_str());
    return bytes;
}

}  // namespace vx::demo
