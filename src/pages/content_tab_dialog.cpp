#include "pages/content_tab_dialog.h"

#include <QLabel>

#include "controls/dialog_units.h"

namespace vx {

DContentTabDialog::DContentTabDialog(QWidget* parent) : QWidget(parent), m_font(DialogFont()) {
    setFont(m_font);
    m_pMessage = new QLabel(this);
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMessage->setWordWrap(true);  // its text may have several lines
    m_pMessage->hide();
}

int DContentTabDialog::OnContentAction(int, int) {
    return 1;
}

void DContentTabDialog::TransferMessage() {
    const QString text = QString::fromStdString(m_strMessage);
    m_pMessage->setText(text);
    if (text.isEmpty()) {
        m_pMessage->hide();
        return;
    }
    // The template's label stands at 0,20 dialog units; it is as large as
    // its text.
    const QSize size = m_pMessage->fontMetrics().size(0, text);
    m_pMessage->setGeometry(QRect(QPoint(DluToPixelsX(4), DluToPixelsY(20)), size));
    m_pMessage->show();
}

DTabNotAvailable::DTabNotAvailable(const char* text, QWidget* parent) : DContentTabDialog(parent) {
    m_strMessage = text;
    TransferMessage();
}

}  // namespace vx
