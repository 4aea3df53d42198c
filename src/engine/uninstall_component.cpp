/*
 * Runs the modal dialog that removes one component. OnInitDialog fills in the texts and starts
 * UninstallThread on a shared UninstallWorkerState. The worker reports events through the channel
 * to OnWorkerStatus, which starts the creeping bar, ends the dialog on success or stops the bar on
 * failure. OnTimer advances the bar, OnCancel asks before ending the dialog, and the destructor
 * stops the worker before closing the channel.
 */
#include "engine/uninstall_component.h"

#include <algorithm>

#include "engine/dialog_text.h"
#include "engine/download_and_install_component.h"
#include "engine/worker_status.h"
#include "ui/host.h"

namespace vx {

int UninstallThread(UninstallWorkerState& state) {
    // Sends the download dialog's "download over" event first, so the dialog starts the creeping
    // timer from 0.
    state.send(kEventDownloadOver);
    // A state without a removal function counts as a failed removal.
    const bool removed = state.remove ? state.remove(state.record) : false;
    if (removed) {
        state.send(kEventInstallerEnded);
    } else {
        if (state.host != nullptr) {
            // The failure message box is raised from the worker thread, before the failure event
            // is sent.
            state.host->MessageBox(uninstall_texts::kFailed, ui::kAppTitle, ui::Buttons::Ok);
        }
        state.send(kEventRemovalFailed);
    }
    return 1;
}

DUninstallComponent::DUninstallComponent(ui::Host& host, int component, int components,
                                         ComponentRecord* record, RemoveComponentFn remove)
    : m_host(host),
      m_pComponent(record),
      m_remove(std::move(remove)),
      m_nComponent(component),
      m_nComponents(components) {}

DUninstallComponent::~DUninstallComponent() {
    StopWorker();
    m_channel.Close();
}

int DUninstallComponent::DoModal() {
    return m_host.RunUninstall(*this);
}

const std::string& DUninstallComponent::Text() const {
    static const std::string text = uninstall_texts::kText;
    return text;
}

void DUninstallComponent::StopWorker() {
    // The removal does not look at an abort flag; the dialog waits for it
    // the same bounded time as for a download and then lets it go.
    m_thread.Stop(kWorkerGraceMs, [this] { m_host.ProcessPendingCalls(); });
}

void DUninstallComponent::OnInitDialog() {
    m_strHeaderCaption = FormatText(uninstall_texts::kCaption, m_nComponent, m_nComponents);
    m_strTitle = FormatText(uninstall_texts::kTitle, ui::kAppTitle);
    m_strComponentName = m_pComponent->m_strName;
    m_nProgressPos = 0;
    Refresh();

    // Any earlier worker is stopped before a new one starts.
    StopWorker();
    auto state = std::make_shared<UninstallWorkerState>();
    // The worker gets its own copy of the record. The shared state is held by the thread's lambda,
    // so it stays alive if the worker is detached after the dialog is gone.
    state->record = *m_pComponent;
    state->remove = m_remove;
    state->host = &m_host;
    state->send = m_channel.Sender<int>(
        m_host, [](DUninstallComponent& dialog, int event) { dialog.OnWorkerStatus(event); });
    m_thread.Start([state] { UninstallThread(*state); });
}

int DUninstallComponent::OnWorkerStatus(int event) {
    // Events that arrive after the dialog was detached or ended are ignored and return 0.
    if (!IsAttached() || HasEnded()) {
        return 0;
    }
    switch (event) {
        case kEventDownloadOver:
            m_nProgressPos = 0;
            SetTimer(kCreepTimerId, kCreepTimerPeriodMs);
            break;
        case kEventInstallerEnded:
            m_nProgressPos = kProgressRange;
            KillTimer(kCreepTimerId);
            Refresh();
            EndDialog(ui::kIdOk);
            break;
        case kEventRemovalFailed:
            m_nProgressPos = 0;
            KillTimer(kCreepTimerId);
            // After a failure the dialog stays open with the bar at 0, and the user leaves it
            // through Cancel.
            break;
        default:
            break;
    }
    Refresh();
    return 1;
}

void DUninstallComponent::OnTimer(int id) {
    if (id == kCreepTimerId && !HasEnded()) {
        // The bar moves one step per tick and stops at kProgressRange, which is reached after 1000
        // ticks.
        m_nProgressPos = std::min(m_nProgressPos + 1, kProgressRange);
        Refresh();
    }
}

void DUninstallComponent::OnCancel() {
    if (HasEnded()) {
        return;
    }
    // Only a Yes answer ends the dialog; the worker itself is stopped by the destructor.
    if (m_host.MessageBox(uninstall_texts::kAbortQuestion, download_dialog_texts::kConfirmation,
                          ui::Buttons::YesNo, ui::Icon::Question) == ui::kIdYes) {
        EndDialog(ui::kIdCancel);
    }
}

}  // namespace vx
