/*
 * Maps the version-management subcommands onto the shared upgrade, installer-library and
 * installer-copy routines. It prints results as text or JSON and returns exit code 0, 1 or 2.
 * RunVersionCommand dispatches by command name and argument count. Runners that write into the
 * application folder check it first with TestFolderWritable and stop with a note when it fails.
 * Both upgrade runners go through Check, which runs CheckForUpgrade against the main server and
 * then reads the checker's fields.
 */
#include "version_commands.h"

#include <strings.h>
#include <fstream>
#include <iostream>
#include <iterator>

#include "commands.h"
#include "components/install_manager.h"
#include "components/manager_operation.h"
#include "content/rtf_reader.h"
#include "startup/app_folder.h"
#include "versions/category_list.h"
#include "versions/copy_records.h"
#include "versions/help_files.h"
#include "versions/installer_copy.h"
#include "versions/installer_library.h"
#include "versions/upgrade_check.h"

namespace vx::sysmgr {

namespace {

// Exit codes: 0 for success, 1 when the operation failed, 2 for a wrong command line.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kReadOnlyFolder =
    "The application folder cannot be written: the installer library and the installer copy "
    "are not available.";

// An unopened stream yields no characters, so a missing file gives an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Check(CliHost& host, const RecordSource& source, UpgradeChecker& checker) {
    // The flag is const and false, so nothing here can abort the check.
    const std::atomic<bool> abort{false};
    return CheckForUpgrade(checker, {source.mainServer, &abort, &host});
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // Sizes are compared first, then strcasecmp compares without case, so readme equals README.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string OwnInstaller(const RecordSource& source) {
    return source.appFolder + "/" + kOwnInstallerFileName;
}

}  // namespace

int RunUpgradeCheck(CliHost& host, const RecordSource& source, bool json) {
    UpgradeChecker checker;
    const int result = Check(host, source, checker);
    // The state and the check's own result are reported separately; the exit code is 0 in both
    // output modes.
    const int state = checker.m_nState;
    if (json) {
        std::cout << "{\"state\": " << state << ", \"result\": " << result
                  << ", \"latestVersionName\": " << JsonString(checker.m_strLatestVersionName)
                  << ", \"latestVersionNumber\": " << JsonString(checker.m_strLatestVersionNumber)
                  << "}\n";
        return kExitOk;
    }
    std::cout << "State: " << state << " (result " << result << ")\n";
    // Only the newer-available state prints version details and release notes.
    if (state != UpgradeChecker::kStateNewerAvailable) {
        std::cout << "No newer installer is announced.\n";
        return kExitOk;
    }
    std::cout << "New Installer Version " << checker.m_strLatestVersionNumber << " Available\n"
              << "Current version: " << checker.m_strCurrentVersionName << "\n"
              << "New version: " << checker.m_strLatestVersionName << "\n"
              << "New version information:\n"
              << content::ReadRtf(ReadWholeFile(checker.m_strReleaseNotesFile)).PlainText()
              << std::flush;
    return kExitOk;
}

int RunUpgradeDownload(CliHost& host, const RecordSource& source) {
    UpgradeChecker checker;
    // The check's return value is ignored; only the state decides whether a download is attempted.
    Check(host, source, checker);
    if (checker.m_nState != UpgradeChecker::kStateNewerAvailable) {
        host.MessageBox(kUnableToDownloadNewVersion, ui::kAppTitle, ui::Buttons::Ok,
                        ui::Icon::None);
        return kExitFailed;
    }
    std::string target;
    // Writability is passed on to the download routine rather than failing here; on success,
    // target holds the path that is printed.
    if (!DownloadNewInstaller(host, checker, source.appFolder, TestFolderWritable(source.appFolder),
                              nullptr, &target)) {
        return kExitFailed;
    }
    std::cout << target << "\n";
    return kExitOk;
}

int RunInstallers(CliHost& host, const RecordSource& source, const std::vector<std::string>& args,
                  bool json) {
    // Accepts either no arguments, which lists, or exactly switch ENTRY; anything else is a usage
    // error.
    if (!args.empty() && (args[0] != "switch" || args.size() != 2))
        return kExitUsage;
    if (!TestFolderWritable(source.appFolder)) {
        host.Note(kReadOnlyFolder);
        return kExitFailed;
    }
    if (!args.empty()) {
        const SwitchResult result = SwitchInstaller(host, source.appFolder, args[1]);
        // Both a started switch and one with nothing to do exit with 0.
        return result == SwitchResult::Started || result == SwitchResult::NothingToDo ? kExitOk
                                                                                      : kExitFailed;
    }
    // The library is tidied before the list is filled, so the listing shows the tidied state.
    TidyInstallerLibrary(host, OwnInstaller(source));
    const InstallerList list = FillInstallerList(OwnInstaller(source), source.appFolder);
    if (json) {
        std::cout << "[";
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            std::cout << (i ? ",\n " : "\n ") << "{\"entry\": " << JsonString(list.entries[i])
                      << ", \"current\": "
                      << (static_cast<int>(i) == list.selected ? "true" : "false") << "}";
        }
        std::cout << "\n]\n";
    } else {
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            std::cout << (static_cast<int>(i) == list.selected ? "* " : "  ") << list.entries[i]
                      << "\n";
        }
    }
    return kExitOk;
}

int RunCopy(CliHost& host, const RecordSource& source, const std::vector<std::string>& args) {
    if (!TestFolderWritable(source.appFolder)) {
        host.Note(kReadOnlyFolder);
        return kExitFailed;
    }
    // The manager gets the copy records before the category list is built from it, so the
    // selections below refer to these records.
    hvInstallManagerBase manager(host, source.appFolder);
    manager.SetComponents(BuildCopyRecords(source));
    DownloadCategoryList list;
    BuildCategoryList(list, manager);

    bool all = false;
    std::vector<std::string> names;
    // --tutorials and --help-files stand for fixed catalog names; any other argument is taken as a
    // component name.
    for (const std::string& arg : args) {
        if (arg == "--all") {
            all = true;
        } else if (arg == "--tutorials") {
            names.push_back(kTutorialsCatalogEntry);
        } else if (arg == "--help-files") {
            names.push_back(kHelpFilesName);
        } else {
            names.push_back(arg);
        }
    }
    if (!all && names.empty())
        return kExitUsage;
    // Every item is first set to the --all choice and named items are added on top, so --all with
    // names still selects everything.
    for (auto& category : list.categories) {
        for (auto& item : category.items)
            item.selected = all ? 1 : 0;
    }
    for (const std::string& name : names) {
        bool found = false;
        for (auto& category : list.categories) {
            for (auto& item : category.items) {
                // Every item in any category that matches without case is selected, not only the
                // first one.
                if (EqualNoCase(item.name, name)) {
                    item.selected = 1;
                    found = true;
                }
            }
        }
        // The first unknown name stops with exit 2 before anything is copied.
        if (!found) {
            std::cerr << "Unknown component: " << name
                      << "\n(the names of 'vantorix-sysmgr status', the readme, the two "
                         "catalogs, or \"Help Files\")"
                      << std::endl;
            return kExitUsage;
        }
    }
    HelpFiles help(host, source);
    const int result =
        CreateInstallerCopy(manager, list, help, [](DownloadCategoryList&) { return true; });
    return result == 1 ? kExitOk : kExitFailed;
}

int RunDeleteCopy(CliHost& host, const RecordSource& source) {
    if (!TestFolderWritable(source.appFolder)) {
        host.Note(kReadOnlyFolder);
        return kExitFailed;
    }
    hvInstallManagerBase manager(host, source.appFolder);
    manager.SetComponents(BuildCopyRecords(source));
    HelpFiles help(host, source);
    // Each step runs whatever the outcome of the one before.
    const int deleted =
        RunManagerOperation(manager, [&] { return manager.DeleteOldDownloads(false, true); });
    const int helpDeleted = help.DeleteHelpFiles(true);
    const bool cacheDeleted = DeleteDownloadCache(source.appFolder);
    // Exit 0 needs all three steps to succeed: the downloads, the help files and the cache.
    return deleted == 1 && helpDeleted == 1 && cacheDeleted ? kExitOk : kExitFailed;
}

int RunVersionCommand(CliHost& host, const RecordSource& source, const CommandLine& line) {
    const auto& args = line.arguments;
    // Commands that take no arguments fall through to the usage code when any are given.
    if (line.command == "upgrade-check" && args.empty())
        return RunUpgradeCheck(host, source, line.json);
    if (line.command == "upgrade-download" && args.empty())
        return RunUpgradeDownload(host, source);
    if (line.command == "installers")
        return RunInstallers(host, source, args, line.json);
    if (line.command == "copy")
        return RunCopy(host, source, args);
    if (line.command == "delete-copy" && args.empty())
        return RunDeleteCopy(host, source);
    return kExitUsage;
}

}  // namespace vx::sysmgr
