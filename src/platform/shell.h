#pragma once
// The shell: "open" and shell links.
#include <string>

namespace vx::platform {

constexpr int kSwShow = 5;
constexpr int kSwShowNormal = 1;

// ShellExecuteA. Results above 32 are success; failures as the shell
// reports them: 0 out of resources, 2 file not found, 3 path not found,
// 5 access denied, 8 out of memory, 11 bad format, 31 no associated program.
// Executables are started directly with their parameters and working
// folder; folders, documents and addresses go to the desktop's opener
// (xdg-open, or the program named by VANTORIX_SHELL_OPEN).
int ShellExecute(const std::string& verb, const std::string& file, const std::string& parameters,
                 const std::string& workingFolder, int showCommand);

// Creates the shell link at linkPath (a ".lnk" path) that starts target
// with arguments in workingFolder. Its content is a desktop entry.
bool CreateShellLink(const std::string& linkPath, const std::string& target,
                     const std::string& arguments, const std::string& workingFolder);

struct ShellLink {
    std::string target;
    std::string arguments;
    std::string workingFolder;
};
bool ReadShellLink(const std::string& linkPath, ShellLink* link);

}  // namespace vx::platform
