// The operations of hvInstallManagerBase that install, uninstall, download
// and delete components through the modal dialogs.
#include <algorithm>
#include <cstdio>

#include "components/catalog.h"
#include "components/component_actions.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "components/module_install.h"
#include "engine/download_and_install_component.h"
#include "engine/download_error_handling_option.h"
#include "engine/run_log.h"
#include "engine/uninstall_component.h"
#include "platform/files.h"
#include "ui/host.h"

namespace vx {

namespace {

constexpr const char* kRepairQuestion =
    "Errors are observed in existing installations. \nDo you want to repair these "
    "components?\n\nClick 'Yes' to repair and proceed.\nClick 'No' to abort the installation.";
constexpr const char* kCustomActionsWarning =
    "Warning: Unable to excute custom actions. Continuing with the further installations.";
constexpr const char* kDeleteFailedStart =
    "Error - Unable to delete the old download file for the component '";
constexpr const char* kDeleteFailedEnd = "'. Please confirm whether the file is in use.";
// Filled in by Format512 with the record's file name.
constexpr const char* kDownloadFailed = "Error - Unable to download the component '%s'";
constexpr const char* kDownloadSummary =
    "Successfully downloaded the files.\nDownload directory - %s";
constexpr const char* kDeleteSummary =
    "Successfully deleted the old downloads.\nFrom directory - %s";

// One component's operation in the run log: a line when it starts and one
// with its result when it ends.
class OperationLog {
  public:
    // Logs the start at once. The matching end line is written by the destructor, so each return
    // path of an operation logs its outcome.
    OperationLog(const char* operation, const ComponentRecord& record, int position, int total)
        : operation_(operation), record_(record) {
        LogRun(operation_ + " " + record_.m_strName + " (" + std::to_string(position) + " of " +
               std::to_string(total) + ") started");
    }
    // result_ stays 0 unless Result was called, which logs "failed". The progress text is read at
    // destruction, after the operation has set it.
    ~OperationLog() {
        try {
            std::string outcome = result_ > 0 ? "done" : "failed";
            const std::string progress = record_.ProgressText();
            if (!progress.empty()) {
                outcome += " (" + progress + ")";
            }
            LogRun(operation_ + " " + record_.m_strName + " " + outcome);
        } catch (...) {
            // The log is not worth ending the process for.
        }
    }
    OperationLog(const OperationLog&) = delete;
    OperationLog& operator=(const OperationLog&) = delete;

    // Stores and passes the value through, so 'return log.Result(x)' both records and returns it.
    int Result(int result) {
        result_ = result;
        return result;
    }

  private:
    std::string operation_;
    // Held by reference, so the record must outlive the log; the per-record steps create the log
    // as a local while the record is still held.
    const ComponentRecord& record_;
    int result_ = 0;
};

// printf-style "%s" into a buffer of 512 characters, as the messages are made.
std::string Format512(const char* format, const std::string& value) {
    // snprintf cuts messages at 511 characters and always terminates the buffer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value.c_str());
    return buffer;
}

}  // namespace

int hvInstallManagerBase::InstallComponent(ComponentRecord& record, int position, int total) {
    OperationLog log("Install", record, position, total);
    // A component that is already present is a success without running the dialog.
    if (IsComponentInstalled(record)) {
        record.SetProgressText(InstallProgress::kOk);
        return log.Result(1);
    }
    record.SetProgressText(InstallProgress::kInstalling);
    const bool archiveModule = IsArchiveModule(record);
    {
        DDownloadAndInstallComponent dialog(m_host, position, total, &record, archiveModule, false,
                                            true);
        dialog.DoModal();
    }
    // The dialog's result is not used; success is judged by InstallModuleFiles and a fresh
    // presence check.
    if (!InstallModuleFiles(m_host, record) || !IsComponentInstalled(record)) {
        record.SetProgressText(InstallProgress::kFailed);
        return log.Result(-1);
    }
    // A failure of the custom actions only warns; the component still ends as Installed.
    if (!RunCustomActions(m_host, record)) {
        m_host.MessageBox(kCustomActionsWarning, ui::kAppTitle, ui::Buttons::Ok);
    }
    record.SetProgressText(InstallProgress::kOk);
    record.SetStatusText(InstallStatus::kInstalled);
    return log.Result(1);
}

int hvInstallManagerBase::UninstallComponent(ComponentRecord& record, int position, int total) {
    OperationLog log("Uninstall", record, position, total);
    if (!IsComponentInstalled(record)) {
        record.SetProgressText(InstallProgress::kOk);
        return log.Result(1);
    }
    record.SetProgressText(InstallProgress::kUninstalling);
    {
        DUninstallComponent dialog(m_host, position, total, &record, RemoveComponent);
        dialog.DoModal();
    }
    if (IsComponentInstalled(record)) {
        record.SetProgressText(InstallProgress::kUninstallError);
        return log.Result(-1);
    }
    record.SetProgressText(InstallProgress::kOk);
    record.SetStatusText(InstallStatus::kNotInstalled);
    return log.Result(1);
}

int hvInstallManagerBase::DownloadComponent(ComponentRecord& record, int position, int total) {
    OperationLog log("Download", record, position, total);
    record.SetProgressText(InstallProgress::kDownloading);
    DDownloadAndInstallComponent dialog(m_host, position, total, &record, true, false, true);
    // A target file that is already in the cache counts as downloaded, and the dialog is not
    // shown.
    const bool cached = platform::PathExists(dialog.TargetFile());
    if (cached || dialog.DoModal() == ui::kIdOk) {
        record.SetProgressText(InstallProgress::kDownloaded);
        return log.Result(1);
    }
    record.SetProgressText(InstallProgress::kDownloadError);
    return log.Result(-1);
}

int hvInstallManagerBase::DeleteDownloadedFile(ComponentRecord& record, int position, int total) {
    OperationLog log("Delete the download of", record, position, total);
    DDownloadAndInstallComponent dialog(m_host, position, total, &record, true, false, true);
    if (!dialog.DeleteDownloadedFiles()) {
        m_host.MessageBox(kDeleteFailedStart + record.m_strName + kDeleteFailedEnd, ui::kAppTitle,
                          ui::Buttons::Ok);
        return log.Result(-1);
    }
    return log.Result(1);
}

int hvInstallManagerBase::RepairPrompt() {
    // Loops until no record shows an error status. Each Yes repairs the records in order, stopping
    // at the first failed repair, then checks every status again.
    for (;;) {
        bool anyError = false;
        for (const auto& record : m_ppRecords) {
            anyError = anyError || HasInstallError(record->StatusText());
        }
        if (!anyError) {
            return 1;
        }
        if (m_host.MessageBox(kRepairQuestion, ui::kAppTitle, ui::Buttons::YesNo) != ui::kIdYes) {
            return -1;
        }
        for (const auto& record : m_ppRecords) {
            // The break leaves only the repair pass; UpdateStatus still runs, and the prompt
            // repeats if errors remain.
            if (RepairComponent(*record) <= 0) {
                break;
            }
        }
        UpdateStatus();
    }
}

void hvInstallManagerBase::MarkPending(const std::vector<int>& selected) {
    // Every record is cleared first, so progress left from an earlier run doesn't remain on
    // unselected rows. The selected indexes must already be validated.
    for (unsigned i = 0; i < m_nCount; ++i) {
        m_ppRecords[i]->SetProgressText(InstallProgress::kNone);
    }
    for (int index : selected) {
        m_ppRecords[index]->SetProgressText(InstallProgress::kPending);
    }
}

int hvInstallManagerBase::InstallComponents(int first, int last) {
    // An empty range (first > last) skips validation, still shows the repair prompt, and returns 1
    // with nothing installed.
    if (first <= last && (!ValidIndex(first) || !ValidIndex(last))) {
        return -1;
    }
    if (RepairPrompt() <= 0) {
        return -1;
    }
    std::vector<int> selected;
    for (int i = first; i <= last; ++i) {
        selected.push_back(i);
    }
    MarkPending(selected);
    const int total = last - first + 1;
    for (int i = first; i <= last; ++i) {
        // Positions run from 1 to total, e.g. first 2 and last 4 give 1 of 3 through 3 of 3. The
        // first failure stops the rest.
        if (InstallComponent(*m_ppRecords[i], i - first + 1, total) <= 0) {
            return -1;
        }
    }
    return 1;
}

int hvInstallManagerBase::InstallComponentSet(const std::array<int, 5>* indexes) {
    if (indexes == nullptr) {
        return -1;
    }
    for (int index : *indexes) {
        if (!ValidIndex(index)) {
            return -1;
        }
    }
    if (RepairPrompt() <= 0) {
        return -1;
    }
    // Duplicates in the array are kept, so an index listed twice is processed twice; the second
    // pass finds it installed and reports OK.
    const std::vector<int> selected(indexes->begin(), indexes->end());
    MarkPending(selected);
    const int total = static_cast<int>(selected.size());
    for (int position = 1; position <= total; ++position) {
        if (InstallComponent(*m_ppRecords[selected[position - 1]], position, total) <= 0) {
            return -1;
        }
    }
    return 1;
}

int hvInstallManagerBase::UninstallComponents(int first, int last) {
    // An empty range is a success, with nothing shown.
    if (last < first) {
        return 1;
    }
    // A negative first passes this check and is treated as 0 when marking and looping.
    if (!ValidIndex(last) || first >= static_cast<int>(m_nCount)) {
        return -1;
    }
    std::vector<int> selected;
    for (int i = std::max(first, 0); i <= last; ++i) {
        selected.push_back(i);
    }
    MarkPending(selected);
    const int total = last - first + 1;
    // Runs from last downwards, so later records are removed before earlier ones; positions count
    // from 1 at last.
    for (int i = last; i >= first && i >= 0; --i) {
        if (UninstallComponent(*m_ppRecords[i], last - i + 1, total) <= 0) {
            return -1;
        }
    }
    return 1;
}

int hvInstallManagerBase::DownloadComponents(const int* indexes, int count, bool showSummary,
                                             bool* ignoreAll) {
    if (indexes == nullptr || ignoreAll == nullptr || count < 1) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (!ValidIndex(indexes[i])) {
            return -1;
        }
    }
    MarkPending(std::vector<int>(indexes, indexes + count));
    for (int i = 0; i < count; ++i) {
        ComponentRecord& record = *m_ppRecords[indexes[i]];
        // Retries the same record while it fails and Ignore All has not been chosen. Once
        // *ignoreAll is set, failures pass without asking, here and in later calls.
        while (DownloadComponent(record, i + 1, count) <= 0 && !*ignoreAll) {
            DDownloadErrorHandlingOption choice(m_host);
            choice.m_strMessage = Format512(kDownloadFailed, record.m_strFileName);
            // Closing the choice dialog without OK ends the whole download.
            if (choice.DoModal() != ui::kIdOk) {
                return -1;
            }
            if (choice.m_nChoice == DDownloadErrorHandlingOption::kChoiceRetry) {
                continue;
            }
            if (choice.m_nChoice == DDownloadErrorHandlingOption::kChoiceIgnoreAll) {
                *ignoreAll = true;
            } else if (choice.m_nChoice != DDownloadErrorHandlingOption::kChoiceIgnore) {
                return -1;
            }
            // Ignore and Ignore All both move on to the next record.
            break;
        }
    }
    // The summary is shown even when some records were ignored.
    if (showSummary) {
        m_host.MessageBox(Format512(kDownloadSummary, CacheFolder()), ui::kAppTitle,
                          ui::Buttons::Ok);
    }
    return 1;
}

int hvInstallManagerBase::DownloadAllComponents(bool showSummary, bool* ignoreAll) {
    std::vector<int> indexes;
    for (unsigned i = 0; i < m_nCount; ++i) {
        indexes.push_back(static_cast<int>(i));
    }
    return DownloadComponents(indexes.data(), static_cast<int>(indexes.size()), showSummary,
                              ignoreAll);
}

int hvInstallManagerBase::DeleteOldDownloads(bool freshOnly, bool showSummary) {
    for (unsigned i = 0; i < m_nCount; ++i) {
        ComponentRecord& record = *m_ppRecords[i];
        // With freshOnly, records without m_bAlwaysDownload keep their cached files.
        if (freshOnly && !record.m_bAlwaysDownload) {
            continue;
        }
        // The position is the record's list index plus one, out of the full count, even when some
        // records are skipped.
        if (DeleteDownloadedFile(record, static_cast<int>(i) + 1, static_cast<int>(m_nCount)) <=
            0) {
            return -1;
        }
    }
    // The summary is reached only when no deletion failed.
    if (showSummary) {
        m_host.MessageBox(Format512(kDeleteSummary, CacheFolder()), ui::kAppTitle, ui::Buttons::Ok);
    }
    return 1;
}

}  // namespace vx
