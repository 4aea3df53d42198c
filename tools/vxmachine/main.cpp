// vxmachine: creates and edits a machine root (the Linux stand-in of a
// Windows machine).
//   vxmachine init ROOT
//   vxmachine [--root ROOT] reg add|query|delete ...   (reg.exe syntax)
//   vxmachine [--root ROOT] msi add CODE NAME VERSION [--context C]
//   vxmachine [--root ROOT] msi list | msi remove CODE
//   vxmachine [--root ROOT] folders
//   vxmachine [--root ROOT] path WINPATH
// Without --root the machine is VANTORIX_MACHINE_ROOT. Errors go to
// standard error with exit code 1 (2 for a wrong command line).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "msi_command.h"
#include "platform/folder_tokens.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "reg_command.h"

namespace {

using namespace vx;

int Usage() {
    std::cerr << "usage: vxmachine init ROOT\n"
                 "       vxmachine [--root ROOT] reg add|query|delete KEY [/v Name | /ve] "
                 "[/t Type] [/d Data] [/f]\n"
                 "       vxmachine [--root ROOT] msi add CODE NAME VERSION "
                 "[--context machine|user-managed|user-unmanaged]\n"
                 "       vxmachine [--root ROOT] msi list\n"
                 "       vxmachine [--root ROOT] msi remove CODE\n"
                 "       vxmachine [--root ROOT] folders\n"
                 "       vxmachine [--root ROOT] path WINPATH\n";
    return 2;
}

// The msiexec stand-in built beside this program, or in VX_BIN_DIR.
std::string MsiexecProgram() {
    const std::string self = platform::GetModuleFileName();
    std::vector<std::string> candidates;
    if (self.find('/') != std::string::npos) {
        candidates.push_back(self.substr(0, self.rfind('/')) + "/msiexec");
    }
    if (const char* bin = std::getenv("VX_BIN_DIR")) {
        candidates.push_back(std::string(bin) + "/msiexec");
    }
    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

int Init(const std::string& root) {
    const std::string msiexec = MsiexecProgram();
    if (msiexec.empty()) {
        std::cerr << "vxmachine: warning: the msiexec stand-in was not found beside vxmachine\n";
    }
    std::string error;
    if (!platform::InitMachine(root, msiexec, &error)) {
        std::cerr << "vxmachine: " << error << "\n";
        return 1;
    }
    return 0;
}

int Folders() {
    for (const auto& [token, folder] : platform::FolderTokens()) {
        std::cout << token << "=" << folder << "\n";
    }
    return 0;
}

int Path(const std::string& text) {
    std::string expanded;
    std::string error;
    if (!platform::ExpandFolderTokens(text, &expanded, &error)) {
        std::cerr << "vxmachine: " << error << "\n";
        return 1;
    }
    std::string native = platform::NativePath(expanded);
    for (auto pos = native.find("//"); pos != std::string::npos; pos = native.find("//")) {
        native.erase(pos, 1);
    }
    std::cout << native << "\n";
    return 0;
}

bool UseMachine() {
    const std::string& root = platform::MachineRoot();
    if (root.empty()) {
        std::cerr << "vxmachine: no machine: give --root ROOT or set VANTORIX_MACHINE_ROOT\n";
        return false;
    }
    if (access((root + "/registry.db").c_str(), R_OK | W_OK) != 0) {
        std::cerr << "vxmachine: " << root
                  << " is not a machine root (create one with vxmachine init)\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--root") {
        platform::SetMachineRoot(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        return Usage();
    }
    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "init") {
        return rest.size() == 1 ? Init(rest[0]) : Usage();
    }
    if (command != "reg" && command != "msi" && command != "folders" && command != "path") {
        return Usage();
    }
    if (!UseMachine()) {
        return 1;
    }
    if (command == "reg") {
        return vxmachine::RunRegCommand(rest);
    }
    if (command == "msi") {
        return vxmachine::RunMsiCommand(rest);
    }
    if (command == "folders") {
        return rest.empty() ? Folders() : Usage();
    }
    return rest.size() == 1 ? Path(rest[0]) : Usage();
}
