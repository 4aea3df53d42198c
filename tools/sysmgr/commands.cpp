/*
 * Carries out the component commands. Each command builds a ComponentTable from the record source
 * and picks the entries it needs. It wraps their records in an hvInstallManagerBase with detected
 * statuses, runs one manager operation through RunManagerOperation, and returns 0, 1 or 2 as the
 * exit status. Entries are kept in the table's page and row order, so record i of a manager always
 * belongs to the i-th entry handed to it. Install adds the extension rows installed alongside the
 * named ones, checks the runtime when module or camera-driver pages are involved, and settles the
 * OpenCV 2.X exclusion before the batch runs.
 */
#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <set>

#include "component_table.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "components/manager_operation.h"
#include "components/page_rules.h"

namespace vx::sysmgr {

namespace {

// Exit statuses handed back to main; 1 covers both an operation that failed and one that a check
// or an answer refused.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// What each extension row is installed together with, as its page's
// Install buttons do: the 3D packages with Python and the 2D packages,
// OpenCV 1.1 and ctypes-opencv with everything above them, each OpenCV 2.X
// build with Python, pywin32, pyserial and numpy.
std::vector<int> ExtensionDependencies(int row) {
    // Rows are Extensions-page row indices. Any other row, rows 0 to 2 included, brings nothing
    // extra. Naming row 5 alone yields the rows 0, 1, 2, 3, 4 and 5.
    switch (row) {
        case 3:
        case 4:
            return {0, 1, 2};
        case 5:
        case 6:
            return {0, 1, 2, 3, 4};
        case kOpenCV231Row:
        case kOpenCV242Row:
            return {0, 1, 2, 4};
        default:
            return {};
    }
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The loop reads each byte as unsigned char so that bytes above 0x7F do not turn negative and
    // fall into the control-character branch.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {

// The named entries in page and row order; false (after a message) when a
// name is unknown.
bool Resolve(const ComponentTable& table, const std::vector<std::string>& names,
             std::vector<const TableEntry*>* entries) {
    // The set drops a name that is given twice. The second loop then rebuilds the list in table
    // order, whatever order the names were typed in.
    std::set<const TableEntry*> chosen;
    for (const auto& name : names) {
        const TableEntry* entry = table.Find(name);
        if (!entry) {
            std::cerr << "Unknown component: " << name
                      << "\n(see 'vantorix-sysmgr status' for the names)" << std::endl;
            // Stops at the first unknown name and leaves the output vector as it was.
            return false;
        }
        chosen.insert(entry);
    }
    entries->clear();
    for (const auto& entry : table.Entries()) {
        if (chosen.count(&entry))
            entries->push_back(&entry);
    }
    return true;
}

// Matches by page and row, not by name, so a dependency added by row is found the same way as a
// named entry.
bool Contains(const std::vector<const TableEntry*>& entries, RecordPage page, int row) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const TableEntry* e) { return e->page == page && e->row == row; });
}

// True when any entry lies on the Modules or CameraDrivers page; callers then require
// CheckRuntimeForModules to pass before any operation runs.
bool NeedsRuntime(const std::vector<const TableEntry*>& entries) {
    return std::any_of(entries.begin(), entries.end(), [](const TableEntry* e) {
        return e->page == RecordPage::Modules || e->page == RecordPage::CameraDrivers;
    });
}

bool TouchesPython2D(const std::vector<const TableEntry*>& entries) {
    // Rows 0 to 2 of the Extensions page are the ones ExtensionDependencies adds to every
    // extension that has dependencies.
    for (int row = 0; row <= 2; ++row) {
        if (Contains(entries, RecordPage::Extensions, row))
            return true;
    }
    return false;
}

// Prints one line per record as "name: status". The progress text is added in parentheses only
// when it is not empty.
void PrintResults(const hvInstallManagerBase& manager) {
    for (unsigned i = 0; i < manager.Count(); ++i) {
        const ComponentRecord& record = manager.Record(i);
        std::cout << record.m_strName << ": " << record.StatusText();
        if (!record.ProgressText().empty())
            std::cout << " (" << record.ProgressText() << ")";
        std::cout << "\n";
    }
}

int ExitFor(int result) {
    // Manager operations report 1 for success, and any other value, 0 included, becomes exit
    // status 1.
    return result == 1 ? kExitOk : kExitFailed;
}

// Every entry of the table, in page and row order.
std::vector<const TableEntry*> AllEntries(const ComponentTable& table) {
    std::vector<const TableEntry*> entries;
    for (const auto& entry : table.Entries())
        entries.push_back(&entry);
    return entries;
}

// A manager over the entries, their statuses detected.
std::unique_ptr<hvInstallManagerBase> DetectedManager(
    CliHost& host, const RecordSource& source, const ComponentTable& table,
    const std::vector<const TableEntry*>& entries) {
    // UpdateStatus follows SetComponents so that the records' status texts describe the machine
    // before any caller reads them or chooses rows by them.
    auto manager = std::make_unique<hvInstallManagerBase>(host, source.appFolder);
    manager->SetComponents(table.Records(entries));
    manager->UpdateStatus();
    return manager;
}

// The page's own manager, its statuses detected.
std::unique_ptr<hvInstallManagerBase> PageManager(CliHost& host, const RecordSource& source,
                                                  const ComponentTable& table, RecordPage page) {
    // Because the page's rows are pushed in table order, starting at row 0, the manager's record
    // index equals the row number. ApplyOpenCV2Exclusion relies on this for Record(otherRow), and
    // RunKorvlib relies on it for Record(0).
    std::vector<const TableEntry*> entries;
    for (const auto& entry : table.Entries()) {
        if (entry.page == page)
            entries.push_back(&entry);
    }
    return DetectedManager(host, source, table, entries);
}

enum class BatchAction { Install, Uninstall };

// Installs or uninstalls every entry of the batch, switches the Python DLL
// afterwards when asked to and the batch touches the Python 2D rows, and
// prints each row's result; the exit code.
int RunBatch(CliHost& host, const RecordSource& source, const ComponentTable& table,
             const std::vector<const TableEntry*>& entries, BatchAction action,
             bool switchPythonDll) {
    auto manager = DetectedManager(host, source, table, entries);
    // The operations take an inclusive range, and 0 to last covers every record. Every caller
    // passes a non-empty batch, so last is at least 0.
    const int last = static_cast<int>(manager->Count()) - 1;
    const int result = RunManagerOperation(*manager, [&] {
        return action == BatchAction::Install ? manager->InstallComponents(0, last)
                                              : manager->UninstallComponents(0, last);
    });
    // The DLL switch runs after the operation whatever its result, and before the results are
    // printed. Install and uninstall ask for it; repair does not.
    if (switchPythonDll && TouchesPython2D(entries))
        SwitchPythonDll(host, true);
    PrintResults(*manager);
    return ExitFor(result);
}

// The OpenCV 2.X exclusion before a batch that installs one build. False
// when the batch must not run.
bool ApplyOpenCV2Exclusion(CliHost& host, const RecordSource& source, const ComponentTable& table,
                           const std::vector<const TableEntry*>& entries) {
    const bool build231 = Contains(entries, RecordPage::Extensions, kOpenCV231Row);
    const bool build242 = Contains(entries, RecordPage::Extensions, kOpenCV242Row);
    if (!build231 && !build242)
        return true;
    // Naming both builds in one batch is refused outright, before any status is detected.
    if (build231 && build242) {
        host.Note(
            "Error: Only one of the OpenCV 2.X Extensions can be installed on a computer. "
            "Please choose one of them.");
        return false;
    }
    const int buildRow = build231 ? kOpenCV231Row : kOpenCV242Row;
    const int otherRow = OpenCV2OtherRow(buildRow);
    // A separate manager over the whole Extensions page detects the other build's status even when
    // that build is not part of the batch.
    auto extensions = PageManager(host, source, table, RecordPage::Extensions);
    // The decision rests on the other build's status text and on the host's answer; only
    // UninstallOtherThenInstall changes the machine before the batch.
    switch (DecideOpenCV2Exclusion(host, buildRow, extensions->Record(otherRow).StatusText())) {
        case OpenCV2Decision::Install:
            return true;
        case OpenCV2Decision::Abort:
            return false;
        case OpenCV2Decision::UninstallOtherThenInstall:
            // The install runs whatever the result of this uninstall.
            RunManagerOperation(
                *extensions, [&] { return extensions->UninstallComponents(otherRow, otherRow); });
            return true;
    }
    // Reached only for a decision value that none of the cases above handles; it blocks the batch.
    return false;
}

}  // namespace

int RunStatus(const RecordSource& source, bool json) {
    const ComponentTable table(source, ComponentPages());
    // Detection only: no dialog or message is ever shown.
    CliHost host(CliAnswers{});
    // Each row pairs the page's key with a record owned by a manager in the managers vector, which
    // keeps those pointers valid until the output is written.
    std::vector<std::pair<const char*, const ComponentRecord*>> rows;
    std::vector<std::unique_ptr<hvInstallManagerBase>> managers;
    for (RecordPage page : ComponentPages()) {
        managers.push_back(PageManager(host, source, table, page));
        for (unsigned i = 0; i < managers.back()->Count(); ++i) {
            rows.emplace_back(RecordPageKey(page), &managers.back()->Record(i));
        }
    }
    if (json) {
        std::cout << "[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Objects are separated by ",\n " and the first is preceded by "\n ", giving one
            // object per line inside the brackets.
            std::cout << (i ? ",\n " : "\n ")
                      << "{\"name\": " << JsonString(rows[i].second->m_strName)
                      << ", \"status\": " << JsonString(rows[i].second->StatusText())
                      << ", \"page\": " << JsonString(rows[i].first) << "}";
        }
        std::cout << "\n]\n";
    } else {
        for (const auto& [page, record] : rows) {
            // Plain output pads the page key to 15 columns and the name to 38, then prints the
            // status.
            std::printf("%-15s %-38s %s\n", page, record->m_strName.c_str(),
                        record->StatusText().c_str());
        }
    }
    return kExitOk;
}

int RunInstall(CliHost& host, const RecordSource& source, const std::vector<std::string>& names) {
    const ComponentTable table(source, ComponentPages());
    std::vector<const TableEntry*> named;
    if (names.empty() || !Resolve(table, names, &named))
        return kExitUsage;
    // The set keeps one copy when a dependency is also named or is shared by several named
    // extensions. For example, rows 3 and 4 together still add rows 0 to 2 only once.
    std::set<const TableEntry*> batch(named.begin(), named.end());
    for (const TableEntry* entry : named) {
        if (entry->page != RecordPage::Extensions)
            continue;
        for (int row : ExtensionDependencies(entry->row)) {
            batch.insert(table.Find(RecordPage::Extensions, row));
        }
    }
    std::vector<const TableEntry*> entries;
    // Rebuilt in table order, so the dependencies of rows 3 to 6, being lower rows of the same
    // page, come before those rows in the batch.
    for (const auto& entry : table.Entries()) {
        if (batch.count(&entry))
            entries.push_back(&entry);
    }
    // The runtime check comes first, so the exclusion below never uninstalls anything when the
    // batch would be refused anyway.
    if (NeedsRuntime(entries) && !CheckRuntimeForModules(host))
        return kExitFailed;
    // This may uninstall the other OpenCV 2.X build before the batch's own manager detects
    // statuses.
    if (!ApplyOpenCV2Exclusion(host, source, table, entries))
        return kExitFailed;
    return RunBatch(host, source, table, entries, BatchAction::Install, true);
}

int RunUninstall(CliHost& host, const RecordSource& source, const std::vector<std::string>& names) {
    const ComponentTable table(source, ComponentPages());
    // Unlike install, no dependencies are added: only the named entries are uninstalled.
    std::vector<const TableEntry*> entries;
    if (names.empty() || !Resolve(table, names, &entries))
        return kExitUsage;
    if (NeedsRuntime(entries) && !CheckRuntimeForModules(host))
        return kExitFailed;
    return RunBatch(host, source, table, entries, BatchAction::Uninstall, true);
}

int RunRepair(CliHost& host, const RecordSource& source) {
    const ComponentTable table(source, ComponentPages());
    // DetectedManager keeps the order of every, so every[i] is the entry of the manager's
    // Record(i).
    const std::vector<const TableEntry*> every = AllEntries(table);
    const auto all = DetectedManager(host, source, table, every);
    std::vector<const TableEntry*> broken;
    for (unsigned i = 0; i < all->Count(); ++i) {
        // A component counts as broken only when HasInstallError accepts its detected status text.
        if (HasInstallError(all->Record(i).StatusText()))
            broken.push_back(every[i]);
    }
    if (broken.empty()) {
        std::cout << "No component needs a repair.\n";
        return kExitOk;
    }
    // Repairing removes the broken components; the installation then puts
    // them back afresh.
    return RunBatch(host, source, table, broken, BatchAction::Install, false);
}

int RunDownload(CliHost& host, const RecordSource& source, const std::vector<std::string>& names) {
    const ComponentTable table(source, ComponentPages());
    std::vector<const TableEntry*> entries;
    // With no names, every component of the table is downloaded.
    if (names.empty()) {
        entries = AllEntries(table);
    } else if (!Resolve(table, names, &entries)) {
        return kExitUsage;
    }
    // This manager is built without UpdateStatus, unlike the install and uninstall paths.
    hvInstallManagerBase manager(host, source.appFolder);
    manager.SetComponents(table.Records(entries));
    // ignoreAll starts false and is passed by pointer into DownloadAllComponents for the duration
    // of the operation.
    bool ignoreAll = false;
    const int result = RunManagerOperation(
        manager, [&] { return manager.DownloadAllComponents(true, &ignoreAll); });
    PrintResults(manager);
    return ExitFor(result);
}

int RunDeleteDownloads(CliHost& host, const RecordSource& source, bool freshOnly) {
    // The Readme and Help pages are added so that their cached files belong to the manager too.
    std::vector<RecordPage> pages = ComponentPages();
    pages.push_back(RecordPage::Readme);
    pages.push_back(RecordPage::Help);
    const ComponentTable table(source, pages);
    hvInstallManagerBase manager(host, source.appFolder);
    manager.SetComponents(table.Records(AllEntries(table)));
    return ExitFor(
        RunManagerOperation(manager, [&] { return manager.DeleteOldDownloads(freshOnly, true); }));
}

int RunKorvlib(CliHost& host, const RecordSource& source, const std::vector<std::string>& build) {
    // Only one build argument is accepted; with none, the current build is recognized instead of
    // changed.
    if (build.size() > 1)
        return kExitUsage;
    const ComponentTable table(source, ComponentPages());
    auto modules = PageManager(host, source, table, RecordPage::Modules);
    // Row 0 of the Modules page provides the status text that IsIppAvailable and both build
    // functions receive.
    const std::string ippStatus = modules->Record(0).StatusText();
    KorvlibBuildState state;
    bool done = false;
    if (build.empty()) {
        // Recognition alone skips the runtime check and the build checks below.
        done = RecognizeKorvlibBuild(host, ippStatus, &state);
    } else {
        const int number = ParseKorvlibBuild(build[0]);
        // ParseKorvlibBuild returns 0 for an argument it does not know. The error then lists
        // builds 1 to kKorvlibBuildCount with their names.
        if (number == 0) {
            std::cerr << "Unknown Korvlib build: " << build[0] << "\nThe builds are:";
            for (int n = 1; n <= kKorvlibBuildCount; ++n) {
                std::cerr << "\n  " << n << "  " << KorvlibBuildName(n);
            }
            std::cerr << std::endl;
            return kExitUsage;
        }
        // The runtime is checked before the build is weighed against the IPP status.
        if (!CheckRuntimeForModules(host))
            return kExitFailed;
        if (IsIppBuild(number) && !IsIppAvailable(ippStatus)) {
            host.Note(std::string("Error: The build '") + KorvlibBuildName(number) +
                      "' needs the IPP module. Please install Vantorix 9.3.0.524 IPP and try "
                      "again.");
            return kExitFailed;
        }
        done = ChangeKorvlibBuild(host, number, ippStatus, &state);
    }
    if (!done)
        return kExitFailed;
    std::cout << "Current Korvlib.dll version: " << state.name << " (" << state.status << ")\n";
    // A change or recognition that finished still yields exit status 1 unless the build's status
    // equals kBuildStatusOk.
    return state.status == kBuildStatusOk ? kExitOk : kExitFailed;
}

}  // namespace vx::sysmgr
