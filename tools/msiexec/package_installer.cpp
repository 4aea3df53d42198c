/*
 * Installs a package archive by opening it, reading and parsing manifest.ini, extracting each
 * listed file to its expanded destination, writing each registry value, then registering the
 * product. An Applied list gathers every folder, file, key and value this run creates or writes,
 * in the order they were made. On success that list is recorded under the product code. On a
 * failure, if the product was not installed before the run, the list is recorded and the product
 * is configured absent, so the installer's removal reverses the changes.
 */
#include "package_installer.h"

#include <sys/stat.h>

#include <cstdlib>

#include "package_archive.h"
#include "package_manifest.h"
#include "platform/files.h"
#include "platform/folder_tokens.h"
#include "platform/msi.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace vx::msiexec {

namespace {

using platform::MsiAppliedItem;

constexpr int kSuccess = 0;
constexpr int kInstallFailure = 1603;
constexpr int kPackageOpenFailed = 1619;
// Cap of 1 << 20 = 1048576 bytes on manifest.ini; a larger entry makes Read fail, which
// InstallPackage reports as a missing manifest.
constexpr std::size_t kMaxManifestSize = 1 << 20;

// What this run applied, recorded with the product at the end (or reversed
// when the run fails).
class Applied {
  public:
    explicit Applied(std::string code) : code_(std::move(code)) {}
    // Items keep the order they were applied in, so the parent folders made by CreateParents come
    // before the file placed inside them.
    void Add(MsiAppliedItem item) { items_.push_back(std::move(item)); }
    const std::vector<MsiAppliedItem>& items() const { return items_; }

  private:
    std::string code_;
    std::vector<MsiAppliedItem> items_;
};

// The destination's Linux path; it must start with a folder token and
// must not climb out of it.
bool Destination(const std::string& text, std::string* path, std::string* error) {
    // Only the leading '[' is checked here; whether the token is a known one is left to
    // ExpandFolderTokens.
    if (text.empty() || text[0] != '[') {
        *error = "a destination must start with a folder token: " + text;
        return false;
    }
    std::string expanded;
    if (!platform::ExpandFolderTokens(text, &expanded, error)) {
        return false;
    }
    const std::string native = platform::NativePath(expanded);
    // Rejects a '..' component in the middle or at the end, paths under 3 characters, and a
    // trailing '/', since a destination must name a file; for example
    // [ProgramFilesFolder]a\..\..\x becomes a path holding '/../' and fails.
    if (native.find("/../") != std::string::npos || native.size() < 3 ||
        native.compare(native.size() - 3, 3, "/..") == 0 || native.back() == '/') {
        *error = "bad destination " + text;
        return false;
    }
    std::string cleaned;
    // Collapses each run of '/' into one, so '/x//y' becomes '/x/y' and CreateParents never sees
    // an empty folder name.
    for (char c : native) {
        if (c == '/' && !cleaned.empty() && cleaned.back() == '/') {
            continue;
        }
        cleaned += c;
    }
    *path = cleaned;
    return true;
}

// Creates the missing folders above path, recording each.
bool CreateParents(const std::string& path, Applied* applied) {
    // Tests the prefix ending before every '/' after the first character; for /a/b/c.txt that is
    // /a, then /a/b. The root and the file itself are never created, and existing folders are
    // skipped unrecorded, so removal only deletes folders this run made.
    for (std::size_t p = 1; p < path.size(); ++p) {
        if (path[p] != '/') {
            continue;
        }
        const std::string folder = path.substr(0, p);
        if (platform::IsDirectory(folder)) {
            continue;
        }
        // Folders already made before the failing one stay recorded, so the caller's undo can
        // still remove them.
        if (!platform::CreateDirectory(folder)) {
            return false;
        }
        applied->Add({MsiAppliedItem::Kind::Folder, platform::Hive::LocalMachine, folder, ""});
    }
    return true;
}

bool InstallFiles(PackageArchive* archive, const PackageManifest& manifest, Applied* applied,
                  std::string* error) {
    // Files are installed in manifest order and the loop stops at the first failure; everything
    // done before it stays in applied for the undo.
    for (const PackageFile& file : manifest.files) {
        std::string path;
        if (!Destination(file.destination, &path, error)) {
            return false;
        }
        if (!CreateParents(path, applied)) {
            *error = "cannot create the folder of " + path;
            return false;
        }
        // A file already at the destination gets SetArchiveAttribute before Extract replaces it.
        if (platform::PathExists(path)) {
            platform::SetArchiveAttribute(path);
        }
        if (!archive->Extract(file.entry, path)) {
            *error = "cannot extract " + file.entry + " to " + path;
            return false;
        }
        // A replaced file is recorded too, so removing the product deletes it even though a file
        // was there before the run.
        applied->Add({MsiAppliedItem::Kind::File, platform::Hive::LocalMachine, path, ""});
    }
    return true;
}

bool WriteValues(const PackageManifest& manifest, Applied* applied, std::string* error) {
    for (const PackageValue& value : manifest.values) {
        // The keys this value needs that are not there yet.
        std::vector<std::string> missing;
        std::string path;
        // Probes every prefix of the key at each '\', so SOFTWARE\A\B probes SOFTWARE, SOFTWARE\A
        // and SOFTWARE\A\B. Using start <= size lets the whole key be probed last, and empty
        // pieces from a doubled or trailing '\' (end == start) are skipped.
        for (std::size_t start = 0; start <= value.key.size();) {
            auto end = value.key.find('\\', start);
            if (end == std::string::npos) {
                end = value.key.size();
            }
            path = value.key.substr(0, end);
            platform::RegKey probe;
            // Any failure to open a key for reading counts as missing, not only a key that does
            // not exist.
            if (end > start && probe.Open(value.hive, path, platform::RegAccess::Read) !=
                                   platform::kErrorSuccess) {
                missing.push_back(path);
            }
            start = end + 1;
        }
        platform::RegKey key;
        // The probes had to run before Create, which makes all missing keys of the path at once,
        // to learn which of them this run made.
        if (key.Create(value.hive, value.key, platform::RegAccess::ReadWrite) !=
            platform::kErrorSuccess) {
            *error = "cannot create the key " + value.key;
            return false;
        }
        // Missing keys are recorded shortest first and only after Create succeeds, so a failed
        // Create records none of them.
        for (const std::string& created : missing) {
            applied->Add({MsiAppliedItem::Kind::Key, value.hive, created, ""});
        }
        std::string data;
        if (!platform::ExpandFolderTokens(value.data, &data, error)) {
            return false;
        }
        long result = platform::kErrorSuccess;
        if (value.type == platform::RegType::Dword) {
            char* end = nullptr;
            // Base 0 takes decimal, 0x hexadecimal and a leading 0 as octal, so "0x10" gives 16.
            // Empty text, trailing characters as in "12abc", and anything above 0xFFFFFFFF are
            // rejected; "-1" wraps to a huge number and fails the same way.
            const unsigned long long number = std::strtoull(data.c_str(), &end, 0);
            if (data.empty() || *end != '\0' || number > 0xFFFFFFFFULL) {
                *error = "bad REG_DWORD data " + data;
                return false;
            }
            result = key.SetDword(value.name, static_cast<std::uint32_t>(number));
        } else {
            result = key.SetString(value.name, data, value.type);
        }
        if (result != platform::kErrorSuccess) {
            *error = "cannot write the value " + value.name + " of " + value.key;
            return false;
        }
        // The value is recorded by key and name whether it was new or overwritten.
        applied->Add({MsiAppliedItem::Kind::Value, value.hive, value.key, value.name});
    }
    return true;
}

// Any answer other than kMsiUnknownProduct, including other errors, counts as installed, which
// keeps a failed run from removing an existing product.
bool ProductInstalled(const std::string& code) {
    std::string version;
    return platform::MsiGetProductInfo(code, "VersionString", &version, 1024) !=
           platform::kMsiUnknownProduct;
}

}  // namespace

int InstallPackage(const std::string& packagePath, std::string* error) {
    // The archive stays open for the whole run because InstallFiles extracts from it.
    PackageArchive archive(platform::NativePath(packagePath));
    std::string text;
    if (!archive.ok()) {
        *error = "cannot open the package " + packagePath;
        return kPackageOpenFailed;
    }
    if (!archive.Read("manifest.ini", kMaxManifestSize, &text)) {
        *error = "the package has no manifest.ini";
        return kPackageOpenFailed;
    }
    PackageManifest manifest;
    if (!ParseManifest(text, &manifest, error)) {
        return kInstallFailure;
    }
    const std::string& code = manifest.product.code;
    // Taken before anything is applied: it decides whether a failed run may record and remove the
    // product.
    const bool wasInstalled = ProductInstalled(code);
    Applied applied(code);
    // The && short-circuits, so values are written only once every file is in place.
    bool ok =
        InstallFiles(&archive, manifest, &applied, error) && WriteValues(manifest, &applied, error);
    std::string location;
    // InstallLocation is expanded only after the payload succeeded; an expansion error fails the
    // run and leads to the undo below.
    if (ok && !manifest.installLocation.empty()) {
        ok = platform::ExpandFolderTokens(manifest.installLocation, &location, error);
    }
    std::string recordError;
    if (ok) {
        // Adds the product, records the applied items, and sets InstallLocation only when one was
        // given.
        ok = platform::MsiAddProduct(manifest.product, error) &&
             platform::MsiRecordApplied(code, applied.items(), error) &&
             (location.empty() || platform::MsiSetProductProperty(code, manifest.product.context,
                                                                  "InstallLocation", location));
        if (ok) {
            return kSuccess;
        }
    }
    // Undo what this run applied: record it under the product and let the
    // installer's removal reverse it (a product that was there before stays).
    if (!wasInstalled && platform::MsiAddProduct(manifest.product, &recordError) &&
        platform::MsiRecordApplied(code, applied.items(), &recordError)) {
        // The undo uses recordError so *error keeps the first failure's text; if adding or
        // recording fails here, or the product existed before, nothing is removed.
        platform::MsiConfigureProduct(code, platform::kInstallLevelDefault,
                                      platform::kInstallStateAbsent);
    }
    return kInstallFailure;
}

}  // namespace vx::msiexec
