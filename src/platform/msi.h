#pragma once
// The Windows Installer product database and its calls. Results are
// Windows error codes (0 success).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace vx::platform {

enum class MsiContext : std::uint32_t { UserManaged = 1, UserUnmanaged = 2, Machine = 4 };

constexpr unsigned kMsiSuccess = 0;
constexpr unsigned kMsiInvalidParameter = 87;
constexpr unsigned kMsiMoreData = 234;
constexpr unsigned kMsiNoMoreItems = 259;
constexpr unsigned kMsiUnknownProduct = 1605;
constexpr unsigned kMsiUnknownProperty = 1608;
constexpr unsigned kMsiFileNotFound = 2;
constexpr unsigned kMsiFileInvalid = 1006;

constexpr int kInstallStateAbsent = 2;
constexpr int kInstallLevelDefault = 0;

// MsiEnumProductsA: the product code at index (0 upwards, stable order),
// kMsiNoMoreItems past the end.
unsigned MsiEnumProducts(std::uint32_t index, std::string* productCode);

// MsiGetProductInfoExA (no user SID) in one context. Properties:
// "VersionString", "InstalledProductName", "ProductName", "InstallLocation",
// and whatever the package recorded. bufferChars counts the terminating
// zero: a value of length >= bufferChars gives kMsiMoreData.
unsigned MsiGetProductInfoEx(const std::string& productCode, MsiContext context,
                             const std::string& property, std::string* value,
                             std::uint32_t bufferChars);

// MsiGetProductInfoA: the product in whatever context it is installed.
unsigned MsiGetProductInfo(const std::string& productCode, const std::string& property,
                           std::string* value, std::uint32_t bufferChars);

// MsiConfigureProductA; with kInstallStateAbsent it reverses what the
// product's package applied and drops the product.
unsigned MsiConfigureProduct(const std::string& productCode, int installLevel, int installState);

// MsiGetFileVersionA: the file version ("3.1.4000.2435") from the file's
// version resource.
unsigned MsiGetFileVersion(const std::string& path, std::string* version,
                           std::uint32_t bufferChars);

// Direct access to the product table for the machine tool and tests.
struct MsiProduct {
    std::string code;
    std::string name;
    std::string version;
    MsiContext context = MsiContext::Machine;
};
// Adds the product, or replaces its name and version in that context.
bool MsiAddProduct(const MsiProduct& product, std::string* error);
// The same for many products in one transaction: all or none.
bool MsiAddProducts(const std::vector<MsiProduct>& products, std::string* error);
// Drops the product from every context without touching what its package
// applied (that is MsiConfigureProduct's job). False when it is unknown.
bool MsiRemoveProduct(const std::string& productCode);
// In enumeration order (the order MsiEnumProducts gives).
std::vector<MsiProduct> MsiListProducts();

// A further property of an installed product ("InstallLocation", ...).
bool MsiSetProductProperty(const std::string& productCode, MsiContext context,
                           const std::string& property, const std::string& value);

// One thing a stand-in package applied to the machine: a file or a folder
// it created (path: the Linux path), a registry value it wrote (hive, path:
// key, name: value name) or a key it created (hive, path).
struct MsiAppliedItem {
    enum class Kind { File, Folder, Value, Key };
    Kind kind = Kind::File;
    Hive hive = Hive::LocalMachine;
    std::string path;
    std::string name;
};
// Records what the product's package applied, so that removal reverses it:
// files deleted, values deleted, then folders and keys it created removed
// when they are left empty, newest first.
bool MsiRecordApplied(const std::string& productCode, const std::vector<MsiAppliedItem>& items,
                      std::string* error);

}  // namespace vx::platform
