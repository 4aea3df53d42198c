// vantorix-sysmgr: the installer's core from the command line, for
// administrators and scripts.
#include <iostream>
#include <string>
#include <vector>

#include "cache_wait.h"
#include "cli_host.h"
#include "commands.h"
#include "components/installer_config.h"
#include "content_commands.h"
#include "engine/run_log.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "ui/logged_host.h"
#include "version_commands.h"

namespace {

// Printed to standard output for --help, and to standard error after an unknown option or a
// command that is not recognized.
constexpr const char* kUsage =
    "Usage: vantorix-sysmgr [options] COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  status [--json]              every component in page order with its status\n"
    "  install NAME...              install the named components as one batch (with what\n"
    "                               their page installs together with them)\n"
    "  uninstall NAME...            uninstall the named components as one batch\n"
    "  repair                       repair the components in an error status\n"
    "  download [NAME...]           download into the cache (all components without names)\n"
    "  delete-downloads [--fresh-only]  delete the cached downloads\n"
    "  korvlib [BUILD]              show the active KorvLib.dll build, or change it\n"
    "                               (BUILD: a number 1-5 or a build name)\n"
    "  readme                       the readme notes as plain text\n"
    "  tutorials [--json]           the tutorials of every tab with their status\n"
    "  tutorials install|remove|pdf|browse CAPTION  a tutorial's action\n"
    "  resources [--json]           the resource links of every tab, in two columns\n"
    "  resources open NAME          open a resource link\n"
    "  upgrade-check [--json]       ask the server for a newer installer\n"
    "  upgrade-download             download the newer installer into the library\n"
    "  installers [--json]          tidy the installer library and list the versions\n"
    "  installers switch ENTRY      switch to the library installer of that entry\n"
    "  copy [NAME... | --all] [--tutorials] [--help-files]\n"
    "                               an installer copy: downloads without installing\n"
    "  delete-copy                  delete the downloads, the help files and the cache\n"
    "\n"
    "Options:\n"
    "  --app-folder DIR   the application folder: its installer.ini and download cache\n"
    "                     (default: the folder of this program)\n"
    "  --yes              answer every question with Yes\n"
    "  --ignore-all       answer a failed download with Ignore All\n"
    "  --no-wait          while another process works in the download cache, fail\n"
    "                     (exit status 3) instead of waiting for it\n"
    "  --log FILE         append this run's log to FILE (default: a new file in\n"
    "                     $XDG_STATE_HOME/vantorix/logs, ~/.local/state/vantorix/logs;\n"
    "                     the last 20 are kept)\n"
    "  --help             this text\n"
    "\n"
    "Names are the components' display names, e.g. \"Python 2.6.6\".\n"
    "Without --yes a question is asked on the terminal, or answered No without one.\n";

std::string ProgramFolder() {
    const std::string path = vx::platform::GetModuleFileName();
    const auto slash = path.find_last_of('/');
    // The folder of the running executable, or "." when its path has no slash.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vx::sysmgr;
    CommandLine line;
    CliAnswers answers;
    std::string appFolder;
    bool noWait = false;
    std::string logFile;
    // Options may appear anywhere. The first word that is not an option becomes the command, and
    // every later word becomes an argument.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--app-folder" && i + 1 < argc) {
            appFolder = argv[++i];
        } else if (arg == "--log" && i + 1 < argc) {
            logFile = argv[++i];
        } else if (arg == "--yes") {
            answers.yes = true;
        } else if (arg == "--ignore-all") {
            answers.ignoreAll = true;
        } else if (arg == "--no-wait") {
            noWait = true;
        } else if (arg == "--json") {
            line.json = true;
        } else if (arg == "--fresh-only") {
            line.freshOnly = true;
        } else if (arg == "--all" || arg == "--tutorials" || arg == "--help-files") {
            line.arguments.push_back(arg);  // choices of the installer copy
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "Unknown option: " << arg << "\n\n" << kUsage;
            return 2;
        } else if (line.command.empty()) {
            line.command = arg;
        } else {
            line.arguments.push_back(arg);
        }
    }
    if (appFolder.empty())
        appFolder = ProgramFolder();
    const vx::ProcessRunLogScope logScope;
    const std::string logFolder = vx::DefaultRunLogFolder();
    // Without --log, a new file is opened in the default folder; with --log, the given file is
    // opened for appending.
    const bool logOpen = logFile.empty() ? vx::ProcessRunLog().OpenNew(logFolder, "vantorix-sysmgr")
                                         : vx::ProcessRunLog().Open(logFile, "vantorix-sysmgr");
    // A file named by --log that cannot be written ends the run with status 2. A default folder
    // that fails only gives a warning, and an empty default folder with no --log gives nothing.
    if (!logOpen && (!logFile.empty() || !logFolder.empty())) {
        std::cerr << "The run log cannot be written: " << (logFile.empty() ? logFolder : logFile)
                  << std::endl;
        if (!logFile.empty())
            return 2;
    }
    if (!vx::platform::IsDirectory(appFolder)) {
        std::cerr << "The application folder does not exist: " << appFolder << std::endl;
        return 2;
    }

    // The configuration is read from the application folder, which is why the folder's existence
    // is checked first.
    const vx::InstallerConfig config = vx::LoadInstallerConfig(appFolder);
    if (config.machineRoot.empty()) {
        std::cerr << "No machine root is configured: set [Machine] Root in installer.ini or "
                     "VANTORIX_MACHINE_ROOT (without a home folder there is no default)."
                  << std::endl;
        return 2;
    }
    if (!vx::platform::IsDirectory(config.machineRoot)) {
        std::cerr << "The machine root does not exist: " << config.machineRoot
                  << "\nCreate one with: vxmachine init " << config.machineRoot << std::endl;
        return 2;
    }
    // Applied only once the machine root is known to exist, and before the machine store is
    // checked.
    vx::ApplyInstallerConfig(config);
    std::string storeError;
    const auto store = vx::platform::CheckMachineStore(&storeError);
    if (store == vx::platform::MachineStoreState::Unreadable) {
        std::cerr << "The registry and installer database of the machine " << config.machineRoot
                  << " cannot be read: " << storeError << std::endl;
        return 1;
    }
    // A read-only store is only a warning, and status does not get it; the command still runs.
    if (store == vx::platform::MachineStoreState::ReadOnly && line.command != "status") {
        std::cerr << "The machine " << config.machineRoot
                  << " cannot be written: every change to it will fail." << std::endl;
    }
    // Every command but the read-only ones may write the download cache.
    vx::platform::FolderLock cacheLock;
    // Status and korvlib skip the cache lock. The others wait for it unless --no-wait is given,
    // and fail with kExitCacheBusy when it is not taken.
    if (line.command != "status" && line.command != "korvlib" &&
        !LockDownloadCache(appFolder, !noWait, &cacheLock)) {
        return kExitCacheBusy;
    }
    const vx::RecordSource source = vx::MakeRecordSource(appFolder, config);

    std::string commandText = "vantorix-sysmgr";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument, or one holding a space or a quote, is written in double quotes. For
        // example, My Name is logged as "My Name".
        const bool plain = !arg.empty() && arg.find_first_of(" \"'") == std::string::npos;
        commandText += plain ? " " + arg : " \"" + arg + "\"";
    }
    vx::LogRun("Command line: " + commandText + "\nApplication folder: " + appFolder +
               "\nMachine: " + config.machineRoot);
    // The logged host wraps a CliHost built from the --yes and --ignore-all answers, so every
    // command's questions are answered the same way.
    vx::ui::LoggedHost<CliHost> host(answers);
    const auto& args = line.arguments;
    // Status, repair, delete-downloads and readme run only without arguments; otherwise they fall
    // through to the version commands and then to the usage text.
    if (line.command == "status" && args.empty())
        return RunStatus(source, line.json);
    if (line.command == "install")
        return RunInstall(host, source, args);
    if (line.command == "uninstall")
        return RunUninstall(host, source, args);
    if (line.command == "repair" && args.empty())
        return RunRepair(host, source);
    if (line.command == "download")
        return RunDownload(host, source, args);
    if (line.command == "delete-downloads" && args.empty()) {
        return RunDeleteDownloads(host, source, line.freshOnly);
    }
    if (line.command == "korvlib")
        return RunKorvlib(host, source, args);
    if (line.command == "readme" && args.empty())
        return RunReadme(host, source);
    if (line.command == "tutorials") {
        const int result = RunTutorials(host, source, args, line.json);
        // Exit status 2 from tutorials or resources means the arguments did not fit, so the
        // remaining commands get a chance before the usage text.
        if (result != 2)
            return result;
    }
    if (line.command == "resources") {
        const int result = RunResources(host, source, args, line.json);
        if (result != 2)
            return result;
    }
    {
        // RunVersionCommand receives the whole command line; 2 means it did not take the command,
        // which leads to the usage text and exit status 2.
        const int result = RunVersionCommand(host, source, line);
        if (result != 2)
            return result;
    }
    std::cerr << kUsage;
    return 2;
}
