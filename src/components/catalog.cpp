/*
 * Holds a static table of known components, each with a presence test and an optional status rule,
 * both closures that query the system afresh on every call. Lookups match the record's name
 * without regard to case. Status rules return the text of the first problem they find, or null
 * when the component is in order; small builders produce the shared rules for Python packages,
 * OpenCV 2 modules and the maker's products.
 */
#include "components/catalog.h"

#include <functional>
#include <vector>

#include "components/component_names.h"
#include "components/detection.h"
#include "components/file_sets.h"
#include "components/install_texts.h"
#include "components/product_codes.h"
#include "platform/files.h"

namespace vx {

namespace {

// The status of a present component: the first matching text, or null for
// "Installed".
using StatusRule = std::function<const char*()>;

// Every entry in the table sets present; status may be null, and then a present entry always reads
// as in order.
struct CatalogEntry {
    const char* name;
    std::function<bool()> present;
    StatusRule status;
};

bool PythonInstalled() {
    return IsProductInstalled(kProductPython266);
}

// "Reinstall Needed" when Python 2.6.6 is missing, else "Version Mismatch"
// when the entry's display name is not the expected one.
StatusRule PythonPackageRule(const char* key, const char* displayName) {
    // Captures the two pointers, so both must outlive the rule; with a null displayName only
    // Python's presence is checked.
    return [key, displayName]() -> const char* {
        if (!PythonInstalled())
            return InstallStatus::kReinstallNeeded;
        if (displayName && !UninstallDisplayNameIs(key, displayName))
            return InstallStatus::kVersionMismatch;
        return nullptr;
    };
}

// Fails, leaving *path untouched, when the runtime install path can't be read; sub is appended as
// is, with no separator inserted.
bool RuntimeModulePath(const char* sub, std::string* path) {
    std::string runtime;
    if (!GetRuntimeInstallPath(&runtime))
        return false;
    *path = runtime + sub;
    return true;
}

bool RuntimeFolderPresent(const char* folder) {
    std::string path;
    return RuntimeModulePath(folder, &path) && platform::PathExists(path);
}

bool RuntimeFileSetComplete(const char* folder, const std::vector<std::string>& set) {
    std::string path;
    return RuntimeModulePath(folder, &path) && IsFileSetComplete(path, set);
}

// An OpenCV 2.x module is complete with its files and the Python packages it
// is built against.
StatusRule OpenCV2Rule(const char* folder, const std::vector<std::string>& (*set)()) {
    // The checks run in order and stop at the first failure, and any failure yields the same
    // incomplete-module status. set is called on each evaluation, not when the rule is built.
    return [folder, set]() -> const char* {
        if (!RuntimeFileSetComplete(folder, set()) ||
            !UninstallDisplayNameIs("numpy-py2.6", "Python 2.6 numpy-1.6.1") ||
            !PythonInstalled() ||
            !UninstallDisplayNameIs("pywin32-py2.6", "Python 2.6 pywin32-216") ||
            !UninstallKeyExists("pyserial-py3k-py2.6")) {
            return InstallStatus::kIncompleteModule;
        }
        return nullptr;
    };
}

StatusRule ProductNameRule(std::function<std::string()> code, const char* name) {
    // code is called on each evaluation, so the product code is looked up only when a status is
    // asked for.
    return [code, name]() -> const char* {
        return ProductNameDiffers(code(), name) ? InstallStatus::kVersionMismatch : nullptr;
    };
}

bool SmCameraDriverPresent() {
    return RuntimeFolderPresent(kSmCameraDriverFile);
}

// Built once on first use, which is thread-safe for a function-local static; the closures inside
// still query the system on every call.
const std::vector<CatalogEntry>& Catalog() {
    static const std::vector<CatalogEntry> catalog = {
        {names::kVc2005, [] { return IsProductInstalled(kProductVc2005); }, nullptr},
        {names::kVc2008, [] { return IsProductInstalled(kProductVc2008); }, nullptr},
        {names::kDotNet2, IsDotNet2Installed, nullptr},
        {names::kWindowsInstaller31, IsWindowsInstaller3, nullptr},
        {names::kPython266, [] { return CountPython26Products() >= 1; },
         []() -> const char* {
             // Example: two Python 2.6 products give Multiple Versions; one that is not the
             // expected 2.6.6 product gives Version Mismatch; zero reaches null, though present is
             // then false anyway.
             const int count = CountPython26Products();
             if (count > 1)
                 return InstallStatus::kMultipleVersions;
             if (count == 1 && !PythonInstalled())
                 return InstallStatus::kVersionMismatch;
             return nullptr;
         }},
        {names::kPywin32, [] { return UninstallKeyExists("pywin32-py2.6"); },
         PythonPackageRule("pywin32-py2.6", "Python 2.6 pywin32-216")},
        {names::kPyserial, [] { return UninstallKeyExists("pyserial-py3k-py2.6"); },
         PythonPackageRule("pyserial-py3k-py2.6", nullptr)},
        {names::kScipy, [] { return UninstallKeyExists("scipy-py2.6"); },
         PythonPackageRule("scipy-py2.6", "Python 2.6 scipy-0.9.0")},
        {names::kNumpy, [] { return UninstallKeyExists("numpy-py2.6"); },
         PythonPackageRule("numpy-py2.6", "Python 2.6 numpy-1.6.1")},
        {names::kOpenCV11,
         [] { return UninstallKeyExists("Open Source Computer Vision Library_is1"); }, nullptr},
        {names::kCtypesOpenCV, [] { return UninstallKeyExists("ctypes-opencv-py2.6"); },
         []() -> const char* {
             // Both Python and the OpenCV 1.1 uninstall entry are needed; either one missing asks
             // for a reinstall.
             if (!PythonInstalled())
                 return InstallStatus::kReinstallNeeded;
             if (!UninstallKeyExists("Open Source Computer Vision Library_is1"))
                 return InstallStatus::kReinstallNeeded;
             return nullptr;
         }},
        {names::kOpenCV231, [] { return RuntimeFolderPresent(kOpenCV231Folder); },
         OpenCV2Rule(kOpenCV231Folder, OpenCV231FileSet)},
        {names::kOpenCV242, [] { return RuntimeFolderPresent(kOpenCV242Folder); },
         OpenCV2Rule(kOpenCV242Folder, OpenCV242FileSet)},
        {names::kIpp, [] { return RuntimeFolderPresent(kIppFolder); },
         []() -> const char* {
             return RuntimeFileSetComplete(kIppFolder, IppFileSet())
                        ? nullptr
                        : InstallStatus::kIncompleteModule;
         }},
        {names::kBionicApi, [] { return RuntimeFileSetComplete(kBionicFolder, BionicFileSet()); },
         []() -> const char* {
             // Presence already required the full file set, so a present entry yields null here
             // unless files change between the two calls.
             return RuntimeFileSetComplete(kBionicFolder, BionicFileSet())
                        ? nullptr
                        : InstallStatus::kIncompleteModule;
         }},
        {names::kSmCameraDriver, SmCameraDriverPresent,
         []() -> const char* {
             // Repeats the presence test, so a driver found present reads as in order at the time
             // of the check.
             return SmCameraDriverPresent() ? nullptr : InstallStatus::kIncompleteModule;
         }},
        {names::kWatchdog, [] { return IsProductInstalled(MakerCodes().watchdog); },
         ProductNameRule([] { return MakerCodes().watchdog; }, names::kWatchdog)},
        {names::kRuntime, [] { return IsProductInstalled(MakerCodes().runtime); },
         ProductNameRule([] { return MakerCodes().runtime; }, names::kRuntime)},
        {names::kSdk, [] { return IsProductInstalled(MakerCodes().sdk); },
         ProductNameRule([] { return MakerCodes().sdk; }, names::kSdk)},
        {names::kTightVnc,
         [] { return UninstallKeyExists("TightVNC") || IsProductInstalled(kProductTightVnc); },
         []() -> const char* {
             return IsTightVncVersionOther() ? InstallStatus::kVersionMismatch : nullptr;
         }},
        {names::kTrellon, IsTrellonComplete,
         []() -> const char* {
             return IsTrellonVersionOther() ? InstallStatus::kVersionMismatch : nullptr;
         }},
    };
    return catalog;
}

// Linear scan in declaration order; the pointer refers into the static table and stays valid for
// the program's life, or is null.
const CatalogEntry* FindEntry(const std::string& name) {
    for (const auto& entry : Catalog()) {
        if (names::SameName(name, entry.name))
            return &entry;
    }
    return nullptr;
}

}  // namespace

bool IsComponentInstalled(const ComponentRecord& record) {
    const CatalogEntry* entry = FindEntry(record.m_strName);
    return entry && entry->present();
}

bool EvaluateComponentStatus(const ComponentRecord& record, std::string* status) {
    const CatalogEntry* entry = FindEntry(record.m_strName);
    // An unknown name and an entry without a rule both give "Installed" and true; the rule runs
    // without checking present first.
    const char* text = (entry && entry->status) ? entry->status() : nullptr;
    *status = text ? text : InstallStatus::kInstalled;
    return text == nullptr;
}

}  // namespace vx
