/*
 * Builds the password prompt. It shows a fixed instruction line, the site as wrapping text, a
 * user-name field and a masked password field, with OK and Cancel wired to accept and reject.
 * Callers read the two fields through UserName and Password once the dialog is closed, and nothing
 * here checks or clears them.
 */
#include "controls/credentials_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/dialog_units.h"

namespace vx {

DCredentialsDialog::DCredentialsDialog(const QString& site, QWidget* parent) : QDialog(parent) {
    setFont(DialogFont());
    setWindowTitle("Enter Network Password");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The minimum width is given in dialog units, so it follows the dialog font: with the designed
    // base width of 6 pixels, 240 units give 240 * 6 / 4 = 360 pixels.
    setMinimumWidth(DluToPixelsX(240));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please type your user name and password.", this));
    auto* form = new QFormLayout;
    auto* siteLabel = new QLabel(site, this);
    siteLabel->setObjectName("site");
    siteLabel->setWordWrap(true);
    form->addRow("Site:", siteLabel);
    m_pUser = new QLineEdit(this);
    m_pPassword = new QLineEdit(this);
    // Password mode masks the typed characters on screen only; Password still returns the plain
    // text.
    m_pPassword->setEchoMode(QLineEdit::Password);
    form->addRow("&User Name:", m_pUser);
    form->addRow("&Password:", m_pPassword);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString DCredentialsDialog::UserName() const {
    return m_pUser->text();
}
QString DCredentialsDialog::Password() const {
    return m_pPassword->text();
}

}  // namespace vx
