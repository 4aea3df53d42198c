/*
 * Drives one component's download and, unless download-only, its install. OnInitDialog sets the
 * texts and starts a worker thread on a state object built from the component record. The worker
 * reports events through a channel that runs OnWorkerStatus via the host, and posts byte counts
 * into a shared atomic that the progress timer reads. After the download the dialog either ends or
 * creeps the bar until the installer ends. Every end goes through EndAfterPause, and OnCancel asks
 * before aborting.
 */
#include "engine/download_and_install_component.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/dialog_text.h"
#include "engine/http_fetch.h"
#include "engine/worker_status.h"
#include "platform/files.h"
#include "platform/system.h"
#include "ui/host.h"

namespace vx {

namespace texts = download_dialog_texts;

// record must not be null; it is read here, in OnInitDialog and in StartWorker. The three files
// sit side by side: folder C:\dl and file a.zip give C:\dl\a.ziptmp, C:\dl\a.zip and
// C:\dl\a.zipbk.
DDownloadAndInstallComponent::DDownloadAndInstallComponent(ui::Host& host, int component,
                                                           int components, ComponentRecord* record,
                                                           bool downloadOnly, bool forceDownload,
                                                           bool showMessages)
    : m_host(host),
      m_pComponent(record),
      m_nComponent(component),
      m_nComponents(components),
      m_bDownloadOnly(downloadOnly),
      m_bForceDownload(forceDownload),
      m_bShowMessages(showMessages),
      m_strTempFile(record->m_strDownloadFolder + "\\" + record->m_strFileName + "tmp"),
      m_strTargetFile(record->m_strDownloadFolder + "\\" + record->m_strFileName),
      m_strBackupFile(record->m_strDownloadFolder + "\\" + record->m_strFileName + "bk") {
    CreateDownloadFolder();
}

DDownloadAndInstallComponent::~DDownloadAndInstallComponent() {
    // The worker is stopped first, and only then is the channel closed.
    StopWorker();
    m_channel.Close();
}

int DDownloadAndInstallComponent::DoModal() {
    return m_host.RunDownloadAndInstall(*this);
}

void DDownloadAndInstallComponent::CreateDownloadFolder() const {
    const std::string& folder = m_pComponent->m_strDownloadFolder;
    if (folder.empty() || platform::PathExists(folder)) {
        return;
    }
    // Each ancestor is created from the first separator on, then the folder itself; C:\a\b makes
    // C:, then C:\a, then C:\a\b. Starting the search at index 1 keeps a leading separator from
    // yielding an empty path.
    for (std::size_t at = folder.find_first_of("\\/", 1); at != std::string::npos;
         at = folder.find_first_of("\\/", at + 1)) {
        platform::CreateDirectory(folder.substr(0, at));  // failures (a drive) do not matter
    }
    if (!platform::PathExists(folder)) {
        platform::CreateDirectory(folder);
    }
}

// Both files are tried even when the temp file fails to delete; the result is false if either
// deletion failed, and true when neither file exists.
bool DDownloadAndInstallComponent::DeleteDownloadedFiles() {
    bool tempDeleted = true;
    if (platform::PathExists(m_strTempFile)) {
        platform::SetArchiveAttribute(m_strTempFile);
        tempDeleted = platform::DeleteFile(m_strTempFile);
    }
    if (platform::PathExists(m_strTargetFile)) {
        platform::SetArchiveAttribute(m_strTargetFile);
        if (!platform::DeleteFile(m_strTargetFile)) {
            return false;
        }
    }
    return tempDeleted;
}

std::int32_t DDownloadAndInstallComponent::TotalKB() const {
    // Returns 0 before any worker exists.
    return m_pWorker != nullptr ? m_pWorker->totalKB.load() : 0;
}

// Every per-run field is reset before the worker starts. m_nEndResult 0 means no end is pending,
// and m_bAsking false means no abort question is open.
void DDownloadAndInstallComponent::OnInitDialog() {
    m_strHeaderCaption =
        FormatText(m_bDownloadOnly ? texts::kDownloadingCaption : texts::kInstallingCaption,
                   m_nComponent, m_nComponents);
    m_strTitle =
        FormatText(m_bDownloadOnly ? texts::kDownloadTitle : texts::kInstallTitle, ui::kAppTitle);
    m_strComponentName = m_pComponent->m_strName;
    m_strStatus = texts::kDownloading;
    m_strProgress.clear();
    m_strInstall.clear();
    m_nProgressPos = 0;
    m_nEndResult = 0;
    m_bAsking = false;
    Refresh();
    StartWorker();
}

void DDownloadAndInstallComponent::StartWorker() {
    // Any earlier worker is stopped before the new state replaces m_pWorker.
    StopWorker();
    // The thread holds its own shared_ptr to the state, so the state lives as long as the thread
    // needs it.
    auto state = std::make_shared<DownloadWorkerState>();
    state->record = *m_pComponent;
    state->tempFile = m_strTempFile;
    state->targetFile = m_strTargetFile;
    state->backupFile = m_strBackupFile;
    state->downloadOnly = m_bDownloadOnly;
    state->forceDownload = m_bForceDownload;
    state->showMessages = m_bShowMessages;
    state->host = &m_host;
    state->send = m_channel.Sender<int, const char*>(
        m_host, [](DDownloadAndInstallComponent& dialog, int event, const char* text) {
            dialog.OnWorkerStatus(event, text);
        });
    // Progress costs the worker no wait: it leaves the count here and the
    // progress timer shows the latest one.
    auto posted = std::make_shared<std::atomic<long>>(-1);
    // -1 means nothing new, and a null text posts 0. Each post overwrites the last, so only the
    // latest count is shown.
    state->post = [posted](int, const char* text) {
        posted->store(text != nullptr ? std::strtol(text, nullptr, 10) : 0);
    };
    m_pPostedKB = posted;
    // The progress timer is running before the thread starts, so the first posted count is picked
    // up.
    SetTimer(kProgressTimerId, kProgressPeriodMs);
    m_pWorker = state;
    m_thread.Start([state] { DownloadAndInstallThread(*state); });
}

void DDownloadAndInstallComponent::StopWorker() {
    // Sets the worker's abort flag and then waits up to kWorkerGraceMs. While waiting it keeps
    // running the host's pending calls, so the UI-thread work the worker waits on can still run.
    if (m_thread.IsStarted() && m_pWorker != nullptr) {
        m_pWorker->abort = true;
        m_thread.Stop(kWorkerGraceMs, [this] { m_host.ProcessPendingCalls(); });
    }
    // A later worker starts with its own, clear abort flag.
}

// If the target file is missing but a backup remains, the backup becomes the target again. Any
// backup still present after that is deleted.
void DDownloadAndInstallComponent::CleanUpBackup() const {
    if (!platform::PathExists(m_strTargetFile) && platform::PathExists(m_strBackupFile)) {
        MoveCacheFile(m_strBackupFile, m_strTargetFile);
    }
    if (platform::PathExists(m_strBackupFile)) {
        platform::SetArchiveAttribute(m_strBackupFile);
        platform::DeleteFile(m_strBackupFile);
    }
}

// Shared end path. It stops progress updates and records the first result only. It then ends at
// once, or after m_nEndPauseMs through the end timer, or, while the abort question is open, leaves
// the ending to OnCancel.
void DDownloadAndInstallComponent::EndAfterPause(int result) {
    KillTimer(kProgressTimerId);
    Refresh();
    if (m_nEndResult != 0) {
        return;  // ending already
    }
    m_nEndResult = result;
    if (m_bAsking) {
        return;  // OnCancel ends the dialog after the answer
    }
    if (m_nEndPauseMs == 0) {
        EndDialog(result);
    } else {
        SetTimer(kEndTimerId, m_nEndPauseMs);
    }
}

void DDownloadAndInstallComponent::ShowPostedProgress() {
    if (m_pPostedKB == nullptr) {
        return;
    }
    // exchange takes the latest count and marks it read in one step, so a count posted in between
    // is kept for the next tick.
    const long kb = m_pPostedKB->exchange(-1);
    if (kb >= 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%ld", kb);
        OnWorkerStatus(kEventProgress, text);
    }
}

int DDownloadAndInstallComponent::OnWorkerStatus(int event, const char* text) {
    // Events can still arrive after the window is detached or the dialog has ended; they are
    // dropped and return 0.
    if (!IsAttached() || HasEnded()) {
        return 0;  // the window is gone
    }
    const long total = TotalKB();
    switch (event) {
        case kEventTotalKnown:
            m_strProgress = FormatText(texts::kDownloadedOf, 0L, total);
            break;
        case kEventProgress: {
            const long kb = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
            m_strProgress = FormatText(texts::kDownloadedOf, kb, total);
            // Without a known total the bar stays where it is.
            if (total > 0 && kb >= 0) {
                // The position is computed in 64 bits and capped at kProgressRange; for example,
                // 512 of 2048 KB gives a quarter of kProgressRange.
                const long long pos = static_cast<long long>(kb) * kProgressRange / total;
                m_nProgressPos = static_cast<int>(std::min<long long>(pos, kProgressRange));
            }
            break;
        }
        case kEventDownloadOver:
            KillTimer(kProgressTimerId);
            m_strStatus = texts::kDownloadCompleted;
            m_strProgress.clear();
            CleanUpBackup();
            if (m_bDownloadOnly) {
                EndAfterPause(ui::kIdOk);
            } else {
                m_strInstall = texts::kInstallingWait;
                m_nProgressPos = 0;
                // The install reports no progress, so the creep timer moves the bar one step per
                // tick and stops at kProgressRange.
                SetTimer(kCreepTimerId, kCreepTimerPeriodMs);
            }
            break;
        case kEventDownloadFailed:
            CleanUpBackup();
            m_strStatus = m_bDownloadOnly ? texts::kDownloadFailedDownloadOnly
                                          : texts::kDownloadFailedInstall;
            m_strProgress.clear();
            m_strInstall.clear();
            // On failure the bar is filled and the creep timer stopped before the end pause.
            m_nProgressPos = kProgressRange;
            KillTimer(kCreepTimerId);
            EndAfterPause(ui::kIdCancel);
            break;
        case kEventInstallerEnded:
            m_strInstall = texts::kInstallationCompleted;
            m_nProgressPos = kProgressRange;
            KillTimer(kCreepTimerId);
            EndAfterPause(ui::kIdOk);
            break;
        default:
            break;
    }
    Refresh();
    return 1;
}

void DDownloadAndInstallComponent::OnTimer(int id) {
    // Ticks that arrive after the dialog has ended are ignored.
    if (HasEnded()) {
        return;
    }
    switch (id) {
        case kCreepTimerId:
            m_nProgressPos = std::min(m_nProgressPos + 1, kProgressRange);
            Refresh();
            break;
        case kProgressTimerId:
            ShowPostedProgress();
            break;
        case kEndTimerId:
            // The end timer is killed before ending, so it fires only once, with the recorded
            // result.
            KillTimer(kEndTimerId);
            EndDialog(m_nEndResult);
            break;
        default:
            break;
    }
}

void DDownloadAndInstallComponent::OnCancel() {
    // No question is asked after the end, while a question is already open, or when a result is
    // pending.
    if (HasEnded() || m_bAsking || m_nEndResult != 0) {
        return;  // the work has ended: its result stands
    }
    m_bAsking = true;
    const int answer = m_host.MessageBox(
        m_bDownloadOnly ? texts::kAbortDownloadQuestion : texts::kAbortInstallQuestion,
        texts::kConfirmation, ui::Buttons::YesNo, ui::Icon::Question);
    // Worker events that arrived while the question was open and wait for
    // the UI thread are handled before the answer counts.
    m_host.ProcessPendingCalls();
    m_bAsking = false;
    if (HasEnded()) {
        return;
    }
    // A result recorded while the question was open outranks the answer. EndAfterPause saw
    // m_bAsking and returned, so m_nEndResult is cleared to let it run again.
    if (m_nEndResult != 0) {
        const int result = m_nEndResult;
        m_nEndResult = 0;
        EndAfterPause(result);
    } else if (answer == ui::kIdYes) {
        EndDialog(ui::kIdCancel);
    }
}

}  // namespace vx
