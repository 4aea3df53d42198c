/*
 * Builds the fixed-size window for the download-error choice: a wrapping message label and four
 * buttons in one row, all placed in dialog units so the layout scales with the dialog font. Each
 * button calls the matching handler on the DDownloadErrorHandlingOption it shows. ShowState copies
 * that dialog's caption and message into the window.
 */
#include "controls/download_error_window.h"

#include <QLabel>
#include <QPushButton>

#include "controls/dialog_units.h"
#include "engine/download_error_handling_option.h"

namespace vx {

namespace {

// Each button is 50 by 14 dialog units at top 60. The callers' left edges 30, 96, 162 and 228 step
// 66 units, leaving 16 between buttons. The object name carries the control id, for example
// control1151 for Retry.
QPushButton* AddChoice(QWidget* parent, const char* text, int id, int x) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString("control%1").arg(id));
    button->setGeometry(DluRect(x, 60, 50, 14));
    return button;
}

}  // namespace

DDownloadErrorHandlingOptionWindow::DDownloadErrorHandlingOptionWindow(
    DDownloadErrorHandlingOption& dialog, QWidget* parent)
    : ModalDialogWindow(dialog, parent), m_dialog(dialog) {
    setWindowTitle(error_option_texts::kCaption);
    setFixedSize(DluSize(310, 97));
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName("control1192");
    m_pMessage->setWordWrap(true);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMessage->setGeometry(DluRect(18, 15, 277, 24));
    m_pRetry = AddChoice(this, error_option_texts::kRetry, 1151, 30);
    m_pIgnore = AddChoice(this, error_option_texts::kIgnore, 1148, 96);
    m_pIgnoreAll = AddChoice(this, error_option_texts::kIgnoreAll, 1149, 162);
    m_pQuit = AddChoice(this, error_option_texts::kQuit, 1150, 228);
    // As the default button, Retry is the one Enter presses.
    m_pRetry->setDefault(true);
    connect(m_pRetry, &QPushButton::clicked, this, [this] { m_dialog.OnRetry(); });
    connect(m_pIgnore, &QPushButton::clicked, this, [this] { m_dialog.OnIgnore(); });
    connect(m_pIgnoreAll, &QPushButton::clicked, this, [this] { m_dialog.OnIgnoreAll(); });
    connect(m_pQuit, &QPushButton::clicked, this, [this] { m_dialog.OnQuit(); });
}

void DDownloadErrorHandlingOptionWindow::ShowState() {
    // An empty caption keeps the title set in the constructor.
    if (!m_dialog.Caption().empty()) {
        setWindowTitle(QString::fromStdString(m_dialog.Caption()));
    }
    m_pMessage->setText(QString::fromStdString(m_dialog.m_strMessage));
}

}  // namespace vx
