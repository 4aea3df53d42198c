/*
 * Builds the fixed-size please-wait notice, which has no close or help button. ShowNow centres it
 * on the owner's window, else on the primary screen's free area, else on a 1024 by 768 area. It
 * then runs pending non-input events so the notice paints before the caller blocks the UI thread.
 */
#include "controls/please_wait_dlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "controls/dialog_units.h"
#include "ui/please_wait.h"

namespace vx {

DPleaseWaitDlg::DPleaseWaitDlg(QWidget* parent) : QDialog(parent) {
    setFont(DialogFont());
    setWindowTitle(ui::kPleaseWaitCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(DluSize(140, 41));
    m_pText = new QLabel(ui::kPleaseWaitText, this);
    m_pText->setObjectName("control1000");
    m_pText->setGeometry(DluRect(11, 10, 115, 20));
}

void DPleaseWaitDlg::ShowNow() {
    const QWidget* owner = parentWidget();
    const QRect area = owner != nullptr ? owner->window()->frameGeometry()
                       : QGuiApplication::primaryScreen() != nullptr
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 1024, 768);
    // The notice is centred by moving its own centre onto the centre of that area.
    move(area.center() - rect().center());
    show();
    raise();
    // User input stays queued, so no click starts other work while the notice comes up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vx
