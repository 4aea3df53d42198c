/*
 * Holds the process-wide machine root and lays out a new machine below a given root. The root
 * starts from an environment variable and can be replaced by SetMachineRoot; MachineRoot and
 * posix::MachinePath read it under one mutex. InitMachine creates the standard folders, writes a
 * PE image with a version resource as Msi.dll, and can install a msiexec program with a bare-name
 * symlink. It then opens or creates the machine database and, in one transaction, creates the
 * environment and uninstall keys and seeds the machine Path. CheckMachineStore reports whether the
 * shared connection opened read-write, read-only or not at all.
 */
#include "platform/machine.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/pending_file.h"
#include "platform/posix/machine_db.h"
#include "platform/posix/machine_layout.h"
#include "platform/posix/pe_image.h"
#include "platform/posix/registry_store.h"
#include "platform/registry.h"
#include "platform/version_info.h"

namespace vx::platform {

namespace fs = std::filesystem;

namespace {

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& RootText() {
    // Set once, on first use, from the environment; when the variable is unset there is no root,
    // and MachinePath returns empty until SetMachineRoot is called.
    static std::string root = [] {
        const char* env = std::getenv("VANTORIX_MACHINE_ROOT");
        return std::string(env ? env : "");
    }();
    return root;
}

// The machine Path of a fresh Windows installation.
constexpr const char* kEnvironmentKey =
    "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Stored as ExpandSz, so the %SystemRoot% references stay unexpanded in the data.
constexpr const char* kFreshPath =
    "%SystemRoot%\\system32;%SystemRoot%;%SystemRoot%\\System32\\Wbem";

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string* error) {
    // The byte vector is copied into a std::string for WriteWholeFile; *error is set only on
    // failure.
    const bool ok = WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
    if (!ok) {
        *error = "cannot write " + path;
    }
    return ok;
}

bool InstallMsiexec(const std::string& program, const std::string& systemFolder,
                    std::string* error) {
    const fs::path target = fs::path(systemFolder) / "msiexec.exe";
    const fs::path alias = fs::path(systemFolder) / "msiexec";
    std::error_code ec;
    // overwrite_existing lets InitMachine run again over a root that is already laid out.
    fs::copy_file(program, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = "cannot copy " + program + ": " + ec.message();
        return false;
    }
    // Gives the copy mode 0755 so that it can be run; errors from this call, from the remove and
    // from the symlink do not change the result.
    fs::permissions(target,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    fs::remove(alias, ec);
    // The link target is relative, so the bare msiexec alias points into the same folder wherever
    // the root lives.
    fs::create_symlink("msiexec.exe", alias, ec);
    return true;
}

}  // namespace

void SetMachineRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(RootMutex());
    std::string normalized = root;
    // Trailing slashes are trimmed, but a single "/" is kept: "/m//" becomes "/m".
    while (normalized.size() > 1 && normalized.back() == '/') {
        normalized.pop_back();
    }
    RootText() = normalized;
}

const std::string& MachineRoot() {
    std::lock_guard<std::mutex> lock(RootMutex());
    return RootText();
}

bool InitMachine(const std::string& root, const std::string& msiexecProgram, std::string* error) {
    std::string ignored;
    // A null error pointer is redirected to a local string so that every failure path can write
    // *error.
    if (error == nullptr) {
        error = &ignored;
    }
    // Works from the root argument and not from MachineRoot(), so a machine can be laid out
    // without changing the current root.
    if (root.empty()) {
        *error = "no machine root given";
        return false;
    }
    const char* folders[] = {posix::kSystemFolder,        posix::kProgramFilesFolder,
                             posix::kCommonDesktopFolder, posix::kCommonProgramsFolder,
                             posix::kDocumentsFolder,     posix::kTempFolder};
    for (const char* folder : folders) {
        std::error_code ec;
        // create_directories also makes the root and any missing parents, and it succeeds for
        // folders that already exist.
        fs::create_directories(fs::path(root) / folder, ec);
        if (ec) {
            *error = "cannot create " + (fs::path(root) / folder).string() + ": " + ec.message();
            return false;
        }
    }
    const std::string systemFolder = root + "/" + posix::kSystemFolder;
    const auto block = BuildVersionResource(
        "3.1.4000.2435",
        {{"FileDescription", "Windows Installer"}, {"ProductName", "Windows Installer"}}, 0);
    if (!WriteBytes(systemFolder + "/Msi.dll", posix::BuildPeImage(block, true), error)) {
        return false;
    }
    // An empty program path skips the msiexec install.
    if (!msiexecProgram.empty() && !InstallMsiexec(msiexecProgram, systemFolder, error)) {
        return false;
    }

    // With create set, a missing file is made, and OpenMachineDb does not fall back to read-only,
    // so a database that cannot be written fails here.
    sqlite3* db = posix::OpenMachineDb(root, true, error);
    if (db == nullptr) {
        return false;
    }

    // A Windows machine always has its machine Path; write it into the new
    // database unless it is there already.
    bool ok = false;
    {
        posix::Transaction transaction(db);
        RegType type = RegType::None;
        std::string data;
        // Short-circuit order: a failed step skips the rest and Commit, and the Transaction
        // destructor then rolls back, so the registry changes as a whole or not at all. When
        // GetRegistryValue finds an existing Path, SetRegistryValue does not run and that value is
        // kept.
        ok = transaction.ok() &&
             posix::CreateRegistryKey(db, Hive::LocalMachine, kEnvironmentKey, nullptr) &&
             posix::CreateRegistryKey(db, Hive::LocalMachine, kUninstallKey, nullptr) &&
             posix::CreateRegistryKey(db, Hive::CurrentUser, kUninstallKey, nullptr) &&
             (posix::GetRegistryValue(db, Hive::LocalMachine, kEnvironmentKey, "Path", &type,
                                      &data) ||
              posix::SetRegistryValue(db, Hive::LocalMachine, kEnvironmentKey, "Path",
                                      RegType::ExpandSz, kFreshPath)) &&
             transaction.Commit();
    }
    // Closed only after the transaction's scope has ended, so any rollback runs while the
    // connection is still open.
    sqlite3_close_v2(db);
    if (!ok) {
        *error = "cannot write the registry of " + root;
    }
    return ok;
}

MachineStoreState CheckMachineStore(std::string* error) {
    // Constructing MachineDb takes the shared database mutex and reuses or opens the per-process
    // connection for the current root.
    posix::MachineDb lock;
    if (lock.db() == nullptr) {
        if (error != nullptr) {
            *error = lock.error();
        }
        // Covers both an unset root and a database that could be opened neither read-write nor
        // read-only.
        return MachineStoreState::Unreadable;
    }
    // ReadOnly means the read-write open failed and the read-only fallback succeeded.
    return lock.readOnly() ? MachineStoreState::ReadOnly : MachineStoreState::Writable;
}

namespace posix {

std::string MachinePath(const char* relative) {
    const std::string& root = MachineRoot();
    // Joins with one slash, so root "/m" and "a/b" give "/m/a/b"; with no root the result is
    // empty, which callers treat as absent.
    return root.empty() ? std::string() : root + "/" + relative;
}

}  // namespace posix

}  // namespace vx::platform
