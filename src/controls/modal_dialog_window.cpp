/*
 * Connects a core dialog logic to a Qt modal window. Run attaches the window, lets the logic
 * initialise, paints it through the subclass's ShowState, and enters exec only while the logic has
 * not ended. Timers and every abort path call back into the logic instead of acting on the window
 * directly.
 */
#include "controls/modal_dialog_window.h"

#include <QCloseEvent>
#include <QTimer>

#include "controls/dialog_units.h"

namespace vx {

ModalDialogWindow::ModalDialogWindow(ui::ModalDialog& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic) {
    setFont(DialogFont());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

ModalDialogWindow::~ModalDialogWindow() = default;

int ModalDialogWindow::Run() {
    m_logic.Attach(this);
    m_logic.OnInitDialog();
    ShowState();
    if (!m_logic.HasEnded()) {
        exec();
    }
    // Timers are only stopped here; they are children of the window and are deleted with it.
    // Stopping them first means no tick reaches the logic after Detach.
    for (auto& [id, timer] : m_timers) {
        timer->stop();
    }
    m_logic.Detach();
    return m_logic.ModalResult();
}

void ModalDialogWindow::Refresh() {
    ShowState();
}

void ModalDialogWindow::SetTimer(int id, unsigned periodMs) {
    // Each id gets one timer, created on first use. A second SetTimer with the same id only
    // restarts it with the new period.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { m_logic.OnTimer(id); });
    }
    timer->start(static_cast<int>(periodMs));
}

void ModalDialogWindow::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        it->second->stop();
    }
}

void ModalDialogWindow::EndDialog(int result) {
    done(result);
}

void ModalDialogWindow::reject() {
    if (!m_logic.HasEnded()) {
        m_logic.OnCancel();
    }
}

void ModalDialogWindow::closeEvent(QCloseEvent* event) {
    // The close box must not close the window by itself; only the logic ends the dialog, through
    // EndDialog.
    event->ignore();
    reject();
}

}  // namespace vx
