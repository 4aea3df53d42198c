/*
 * Builds the download-and-install progress window from the shared progress-layout helpers: a
 * banner across the top, three status lines, a progress bar and an Abort button that rejects the
 * window. ShowState copies the DDownloadAndInstallComponent's title, banner texts, status texts
 * and bar position into these widgets. resizeEvent keeps the banner as wide as the window.
 */
#include "controls/download_install_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include "controls/component_install_header.h"
#include "controls/progress_dialog_layout.h"
#include "engine/download_and_install_component.h"

namespace vx {

DDownloadAndInstallComponentWindow::DDownloadAndInstallComponentWindow(
    DDownloadAndInstallComponent& dialog, QWidget* parent)
    : ModalDialogWindow(dialog, parent), m_dialog(dialog) {
    setWindowTitle("Download and Install Components");
    // The final state stays on screen for a moment before the window goes.
    dialog.SetEndPause(kFinalStatePauseMs);
    SizeProgressDialog(this);
    m_pHeader = AddProgressBanner(this);
    // The numbers are each line's control id and its top in dialog units. The texts given here
    // stay on screen until the first ShowState replaces them.
    m_pStatus = AddStatusLine(this, 1004, 74, "Downloading component... Please wait...");
    m_pProgress = AddStatusLine(this, 1005, 84, "Downloaded 0 KB");
    m_pInstall = AddStatusLine(this, 1103, 100, "Installing... Please wait...");
    m_pBar = AddProgressBar(this);
    m_pAbort = AddAbortButton(this);
    connect(m_pAbort, &QPushButton::clicked, this, &ModalDialogWindow::reject);
}

void DDownloadAndInstallComponentWindow::ShowState() {
    // An empty title keeps the one set in the constructor.
    if (!m_dialog.Title().empty()) {
        setWindowTitle(QString::fromStdString(m_dialog.Title()));
    }
    m_pHeader->SetTexts(QString::fromStdString(m_dialog.HeaderCaption()),
                        QString::fromStdString(m_dialog.ComponentName()));
    m_pStatus->setText(QString::fromStdString(m_dialog.StatusText()));
    m_pProgress->setText(QString::fromStdString(m_dialog.ProgressText()));
    m_pInstall->setText(QString::fromStdString(m_dialog.InstallText()));
    m_pBar->setValue(m_dialog.ProgressPosition());
}

void DDownloadAndInstallComponentWindow::resizeEvent(QResizeEvent* event) {
    ModalDialogWindow::resizeEvent(event);
    // The base class handles the resize first; then the banner takes the window's full width,
    // while its height stays kProgressBannerHeight.
    m_pHeader->setGeometry(0, 0, width(), kProgressBannerHeight);
}

}  // namespace vx
