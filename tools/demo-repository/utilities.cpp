// Utilities: the Vantorix watchdog and TightVNC
// ("/vantorix/files/OtherExtensions/"). Trellon is an archive module.
#include "components/component_names.h"
#include "record_paths.h"
#include "repository.h"
#include "shell_script.h"
#include "standin_installer.h"

namespace vx::demo {

namespace {

// Used as the package's product code and as the /x argument of its uninstaller.
constexpr const char* kTightVncCode = "{1ACD399C-7F26-43A6-9F16-3AB28F63FDC7}";

// Returns the installer script with the watchdog package appended as its payload.
std::string WatchdogInstaller(const Repository& repo) {
    StandinPackage p;
    p.productCode = repo.options().watchdogCode;
    p.productName = "Vantorix Watchdog - Vivacor 2.0.0.5";
    p.version = "2.0.5";
    // A folder token with '/' separators, which vxmachine resolves on the machine.
    const std::string dir = "[ProgramFilesFolder]Haldreth AS/Vantorix Watchdog/";
    p.AddFile(dir + "Vivacor.exe",
              "#!/bin/sh\n# Vantorix Watchdog - Vivacor (demo stand-in)\n"
              "echo 'Vivacor 2.0.0.5: restarts the Vantorix vision programs when they stop "
              "answering (demo stand-in).'\nexit 0\n",
              true);
    p.AddFile(dir + "Vivacor.ini",
              "[Watch]\r\n; programs that the watchdog restarts when they stop answering\r\n"
              "Program1=VantorixCapture.exe\r\nTimeoutSeconds=30\r\n");
    p.AddFile(dir + "ReadMe.txt",
              "Vantorix Watchdog - Vivacor 2.0.0.5 (beta)\r\n\r\nWatches the Vantorix vision "
              "programs of this computer and restarts one that stops answering, so that an "
              "inspection line keeps running unattended.\r\n");
    // InstallLocation keeps the folder token; PackageValue data may hold folder tokens.
    p.AddProductUninstallEntry("Haldreth AS", dir);
    // Resolves the token folder through "vxmachine path", strips the trailing '/', then marks
    // Vivacor.exe executable once msiexec has succeeded.
    const std::string after =
        "w=\"$(\"$vxm\" path '" + dir + "')\" || exit 1\nchmod +x \"${w%/}/Vivacor.exe\"\n";
    return PackageInstaller({"Vantorix Watchdog - Vivacor 2.0.0.5 (beta), setup program.",
                             "Switches (/passive) are accepted."},
                            p, after, repo.LocalPath(Server::kMain, "/watchdog"));
}

// tightvnc-2.5.2-setup-32bit.msi: a stand-in package itself. Its uninstall
// entry "TightVNC" names an uninstaller that removes the product through msiexec.
StandinPackage TightVncPackage() {
    StandinPackage p;
    p.productCode = kTightVncCode;
    p.productName = "TightVNC";
    p.version = "2.5.2.0";
    const std::string dir = "[ProgramFilesFolder]TightVNC/";
    p.AddFile(dir + "tvnserver.exe",
              "#!/bin/sh\n# TightVNC server (demo stand-in)\n"
              "echo 'TightVNC 2.5.2: remote view and control of this computer (demo stand-in).'\n"
              "exit 0\n",
              true);
    p.AddFile(dir + "README.txt",
              "TightVNC 2.5.2\r\n\r\nRemote-control software: lets a service engineer see and "
              "operate the inspection computer from another one.\r\n");
    // exec replaces the shell, so the uninstaller ends with msiexec's exit status.
    p.AddFile(dir + "uninstall.exe",
              ScriptPrelude({"TightVNC uninstaller (demo stand-in): removes the product with "
                             "the machine's msiexec."}) +
                  ResolveMachinePath("msiexec", "[SystemFolder]msiexec") +
                  std::string("exec \"$msiexec\" /x '") + kTightVncCode + "' /passive\n",
              true);
    const std::string key = std::string(kUninstallRoot) + "TightVNC";
    p.AddValue(key, "DisplayName", "TightVNC");
    p.AddValue(key, "DisplayVersion", "2.5.2.0");
    p.AddValue(key, "Publisher", "Vantorix demo repository");
    p.AddValue(key, "InstallLocation", dir);
    // The path is quoted, so a resolved folder with spaces stays one word.
    p.AddValue(key, "UninstallString", "\"" + dir + "uninstall.exe\"");
    return p;
}

}  // namespace

void WriteUtilities(const Repository& repo) {
    const RecordPage page = RecordPage::Utilities;
    // The padding follows the payload; the installer reads only payload_size bytes with head -c,
    // so the extra bytes are ignored.
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kWatchdog),
                   WatchdogInstaller(repo) + repo.Padding(names::kWatchdog), true);
    // The TightVNC record is the package archive itself; its padding goes in as the cabinet and is
    // stored as "Data1.cab".
    WritePackage(TightVncPackage(),
                 repo.PrepareFile(Server::kMain, RecordServerPath(page, names::kTightVnc)),
                 repo.Padding(names::kTightVnc));
}

}  // namespace vx::demo
