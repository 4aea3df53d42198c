/*
 * Builds the environment for programs the platform starts. It copies the process's own variables
 * but leaves out VANTORIX_MACHINE_ROOT and VXMACHINE, then sets those two again from MachineRoot
 * and MachineToolPath when they are found. PATH is held back until the end so that the tool's
 * folder can be put in front of it.
 */
#include "platform/posix/child_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "platform/process.h"

extern char** environ;

namespace vx::platform::posix {

namespace {

bool IsExecutable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

// The name must be followed by '=', so an entry such as "PATHEXT=..." does not match "PATH".
bool HasName(const char* entry, const char* name) {
    const std::size_t length = std::strlen(name);
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

}  // namespace

// A tool beside the running program is preferred over one in VX_BIN_DIR, and a candidate that is
// not executable is skipped.
std::string MachineToolPath() {
    const std::string self = GetModuleFileName();
    const auto slash = self.rfind('/');
    if (slash != std::string::npos) {
        const std::string beside = self.substr(0, slash) + "/vxmachine";
        if (IsExecutable(beside)) {
            return beside;
        }
    }
    const char* binDir = std::getenv("VX_BIN_DIR");
    if (binDir != nullptr && *binDir != '\0') {
        const std::string inBin = std::string(binDir) + "/vxmachine";
        if (IsExecutable(inBin)) {
            return inBin;
        }
    }
    return {};
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    std::string path;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (HasName(*entry, "VANTORIX_MACHINE_ROOT") || HasName(*entry, "VXMACHINE")) {
            continue;
        }
        if (HasName(*entry, "PATH")) {
            // Skips "PATH=" and keeps only the value; a later PATH entry replaces an earlier one.
            path = *entry + 5;
            continue;
        }
        env.emplace_back(*entry);
    }
    const std::string& root = MachineRoot();
    if (!root.empty()) {
        env.push_back("VANTORIX_MACHINE_ROOT=" + root);
    }
    const std::string tool = MachineToolPath();
    if (!tool.empty()) {
        env.push_back("VXMACHINE=" + tool);
        const std::string folder = tool.substr(0, tool.rfind('/'));
        // Example: with tool "/opt/x/vxmachine" and PATH "/usr/bin", PATH becomes
        // "/opt/x:/usr/bin".
        path = path.empty() ? folder : folder + ":" + path;
    }
    if (!path.empty()) {
        env.push_back("PATH=" + path);
    }
    return env;
}

}  // namespace vx::platform::posix
