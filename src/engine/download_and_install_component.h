#pragma once
// DDownloadAndInstallComponent: the modal progress dialog through which one
// component is obtained and, unless download-only, installed. This is its
// logic; the host's window shows the state below.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "components/component_record.h"
#include "engine/download_worker.h"
#include "engine/worker_channel.h"
#include "engine/worker_thread.h"
#include "ui/dialog_window.h"

namespace vx {
namespace ui {
class Host;
}

class DDownloadAndInstallComponent : public ui::ModalDialog {
  public:
    static constexpr int kProgressRange = 1000;
    // The worker's progress is shown at most this often (about 20 times a
    // second), whatever rate it arrives at.
    static constexpr int kProgressTimerId = 784;
    static constexpr unsigned kProgressPeriodMs = 50;
    // Ends the dialog once its final state has been shown for a moment.
    static constexpr int kEndTimerId = 785;

    // Builds the three paths and creates the download folder with every
    // missing parent. Nothing is shown and no network is touched. record
    // must outlive the dialog.
    DDownloadAndInstallComponent(ui::Host& host, int component, int components,
                                 ComponentRecord* record, bool downloadOnly, bool forceDownload,
                                 bool showMessages);
    // Stops the worker (StopWorker).
    ~DDownloadAndInstallComponent() override;

    // Runs the dialog through the host: 1 (kIdOk) after event 102 in
    // download-only mode or after 104; 2 (kIdCancel) after 103 or a
    // confirmed abort.
    int DoModal();

    // Deletes the temporary and the target file (archive attribute first).
    // False when the target exists and cannot be deleted; otherwise whether
    // the temporary file's deletion succeeded (true when there was none).
    bool DeleteDownloadedFiles();

    // Sets the abort flag, waits up to 5 s for the worker, detaches it if it
    // still runs; afterwards no worker and the abort flag is clear again.
    void StopWorker();

    const std::string& TempFile() const { return m_strTempFile; }
    const std::string& TargetFile() const { return m_strTargetFile; }
    const std::string& BackupFile() const { return m_strBackupFile; }
    bool DownloadOnly() const { return m_bDownloadOnly; }

    // How long the final state stays up before the dialog ends (0: it ends
    // at once). A window that shows the state sets it before the run.
    void SetEndPause(unsigned ms) { m_nEndPauseMs = ms; }

    // True while the abort question is open.
    bool Asking() const { return m_bAsking; }

    // What the window shows.
    const std::string& Title() const { return m_strTitle; }
    const std::string& HeaderCaption() const { return m_strHeaderCaption; }
    const std::string& ComponentName() const { return m_strComponentName; }
    const std::string& StatusText() const { return m_strStatus; }
    const std::string& ProgressText() const { return m_strProgress; }
    const std::string& InstallText() const { return m_strInstall; }
    int ProgressPosition() const { return m_nProgressPos; }
    std::int32_t TotalKB() const;

    // UI thread, called by the host.
    void OnInitDialog() override;
    void OnTimer(int id) override;
    // Asks "Do you want to abort ...?"; Yes ends the dialog with Cancel.
    // Work that ends while the question is open keeps the dialog up until
    // the answer, then ends it with the work's own result, whatever the
    // answer.
    void OnCancel() override;
    // WM_WORKER_STATUS; text is the KB text of event 101. Returns 1.
    int OnWorkerStatus(int event, const char* text);

  private:
    void CreateDownloadFolder() const;
    void CleanUpBackup() const;
    void StartWorker();
    // Shows the final state for a moment, then ends the dialog with result;
    // after the answer when the abort question is open.
    void EndAfterPause(int result);
    // Shows the latest progress the worker posted, if any is new.
    void ShowPostedProgress();

    ui::Host& m_host;
    ComponentRecord* m_pComponent;
    int m_nComponent;
    int m_nComponents;
    bool m_bDownloadOnly;
    bool m_bForceDownload;
    bool m_bShowMessages;
    std::string m_strTempFile;
    std::string m_strTargetFile;
    std::string m_strBackupFile;
    std::string m_strTitle;
    std::string m_strHeaderCaption;
    std::string m_strComponentName;
    std::string m_strStatus;
    std::string m_strProgress;
    std::string m_strInstall;
    int m_nProgressPos = 0;
    unsigned m_nEndPauseMs = 0;
    bool m_bAsking = false;
    int m_nEndResult = 0;  // the result the dialog is ending with; 0: none yet

    // Shared with the worker; replaced for every worker started.
    std::shared_ptr<DownloadWorkerState> m_pWorker;
    // The KB count the worker posted last (-1: nothing new); shared with it.
    std::shared_ptr<std::atomic<long>> m_pPostedKB;
    // Where worker events go; closed when the dialog goes away.
    WorkerChannel<DDownloadAndInstallComponent> m_channel{this};
    WorkerThread m_thread;
};

namespace download_dialog_texts {
inline constexpr const char* kDownloadingCaption = "Downloading component %d of %d";
inline constexpr const char* kInstallingCaption = "Installing component %d of %d";
inline constexpr const char* kDownloadTitle = "%s - Download Component Installables";
inline constexpr const char* kInstallTitle = "%s - Download and Install Components";
inline constexpr const char* kDownloading = "Downloading component... Please wait...";
inline constexpr const char* kDownloadedOf = "Downloaded %ld KB from %ld KB";
inline constexpr const char* kDownloadCompleted = "Download completed";
inline constexpr const char* kInstallingWait = "Installing... Please wait...";
inline constexpr const char* kInstallationCompleted = "Installation completed";
inline constexpr const char* kDownloadFailedDownloadOnly =
    "Download failed. Please abort the current operation and try again.";
inline constexpr const char* kDownloadFailedInstall =
    "Download failed. Please abort the installation and try again.";
inline constexpr const char* kAbortDownloadQuestion =
    "Do you want to abort download of the selected components?";
inline constexpr const char* kAbortInstallQuestion =
    "Do you want to abort installation of the selected components?";
inline constexpr const char* kConfirmation = "Confirmation";
}  // namespace download_dialog_texts

}  // namespace vx
