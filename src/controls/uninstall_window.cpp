/*
 * Lays out the uninstall progress window with the shared progress helpers and mirrors the
 * DUninstallComponent logic into it. ShowState copies the title, the banner texts and the bar
 * position from the logic. Abort goes to the base reject, which passes it to the logic's OnCancel
 * until the logic has ended.
 */
#include "controls/uninstall_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include "controls/component_install_header.h"
#include "controls/progress_dialog_layout.h"
#include "engine/uninstall_component.h"

namespace vx {

DUninstallComponentWindow::DUninstallComponentWindow(DUninstallComponent& dialog, QWidget* parent)
    : ModalDialogWindow(dialog, parent), m_dialog(dialog) {
    setWindowTitle("Uninstall Components");
    SizeProgressDialog(this);
    m_pHeader = AddProgressBanner(this);
    m_pText = AddStatusLine(this, 1103, 100, uninstall_texts::kText);
    m_pBar = AddProgressBar(this);
    m_pAbort = AddAbortButton(this);
    connect(m_pAbort, &QPushButton::clicked, this, &ModalDialogWindow::reject);
}

void DUninstallComponentWindow::ShowState() {
    // An empty title keeps the one set in the constructor.
    if (!m_dialog.Title().empty()) {
        setWindowTitle(QString::fromStdString(m_dialog.Title()));
    }
    m_pHeader->SetTexts(QString::fromStdString(m_dialog.HeaderCaption()),
                        QString::fromStdString(m_dialog.ComponentName()));
    m_pBar->setValue(m_dialog.ProgressPosition());
}

void DUninstallComponentWindow::resizeEvent(QResizeEvent* event) {
    ModalDialogWindow::resizeEvent(event);
    // The banner is not in a layout, so its width has to follow the window here.
    m_pHeader->setGeometry(0, 0, width(), kProgressBannerHeight);
}

}  // namespace vx
