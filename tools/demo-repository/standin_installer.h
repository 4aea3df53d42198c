#pragma once
// Stand-in installers (.exe): shell scripts that change the machine the way
// the real installers change Windows.
#include <string>
#include <vector>

#include "standin_package.h"

namespace vx::demo {

// An installer that carries a stand-in package behind its script and applies
// it with the machine's msiexec ("/i PACKAGE /passive"); afterInstall holds
// shell lines run when msiexec succeeded. Its arguments are accepted and
// ignored, as a passive setup's switches are.
std::string PackageInstaller(const std::vector<std::string>& about, const StandinPackage& package,
                             const std::string& afterInstall, const std::string& scratchBase);

struct ScriptFile {
    std::string path;  // relative to the target folder, '/' separated
    std::string content;
    bool executable = false;
};

// An installer that writes its files into one folder, with an installation
// log and the log uninstaller (shell_script.h) beside them, and registers
// its uninstall entry.
struct ScriptedInstall {
    std::vector<std::string> about;
    // Shell lines that set $dir to the target folder (ending without '/').
    std::string findFolder;
    bool removeFolder = false;  // the uninstaller also removes $dir when empty
    std::vector<ScriptFile> files;
    std::string logName;          // e.g. "pyserial-wininst.log"
    std::string uninstallerName;  // e.g. "Removepyserial.exe"
    // true: UninstallString is "\"DIR/UNINSTALLER\" -u \"DIR/LOG\"";
    // false: "\"DIR/UNINSTALLER\"" (the uninstaller finds "uninstall.log").
    bool uninstallerTakesLog = true;
    std::string uninstallKey;  // name below ...\CurrentVersion\Uninstall
    std::string displayName;
    std::string displayVersion;
    std::string publisher;
};

std::string ScriptedInstaller(const ScriptedInstall& install);

}  // namespace vx::demo
