/*
 * Provides scratch folders, a machine root made by platform::InitMachine, and plain file helpers.
 * TempDir makes a unique folder under the system temporary folder and deletes it with its contents
 * when destroyed. TempMachine owns one such folder, makes it the machine root and clears
 * environment overrides both when it is created and when it is destroyed. A static initializer
 * moves XDG_STATE_HOME beside the built programs when the file is loaded.
 */
#include "support/temp_machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/known_folders.h"
#include "platform/machine.h"
#include "platform/process.h"

namespace vx::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vxtest-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern must be a mutable buffer.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything writable again so read-only test files do not stay behind.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // Skipping links stops permissions from following them to targets outside the folder.
        if (!it->is_symlink()) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Every failure goes into ec and is ignored instead of thrown.
    fs::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& relative) const {
    return path_ + "/" + relative;
}

std::string BinDir() {
    const char* dir = std::getenv("VX_BIN_DIR");
    if (dir != nullptr && *dir != '\0') {
        return dir;
    }
    // Run by hand: the programs are built beside the test.
    const std::string self = platform::GetModuleFileName();
    // Without a slash, rfind returns npos and the whole path comes back unchanged.
    return self.empty() ? "" : self.substr(0, self.rfind('/'));
}

namespace {

// The programs that tests start keep their run logs in the build folder,
// never in the user's own state folder.
const bool kTestStateFolder = [] {
    const std::string bin = BinDir();
    if (!bin.empty()) {
        // For a bin folder such as /build/bin, this gives /build/bin/../test-state.
        setenv("XDG_STATE_HOME", (bin + "/../test-state").c_str(), 1);
    }
    return true;
}();

}  // namespace

TempMachine::TempMachine() {
    std::string error;
    const std::string msiexec = BinDir().empty() ? "" : BinDir() + "/msiexec";
    // The msiexec from the bin folder is passed only when it exists; otherwise an empty path is
    // passed.
    if (!platform::InitMachine(dir_.path(), fs::exists(msiexec) ? msiexec : "", &error)) {
        throw std::runtime_error("cannot create the test machine: " + error);
    }
    platform::SetMachineRoot(dir_.path());
    platform::ClearEnvironmentOverrides();
}

TempMachine::~TempMachine() {
    platform::ClearEnvironmentOverrides();
}

void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // The check comes after the write, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string.
    s << in.rdbuf();
    return s.str();
}

}  // namespace vx::test
