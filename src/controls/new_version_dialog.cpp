/*
 * Builds the new-version dialog. It has two read-only version fields, a read-only text area filled
 * from the release-notes file read as rich text, and Download/Ignore buttons wired to accept and
 * reject. The notes are read in the constructor. exec shows nothing and returns Rejected, the
 * Ignore result, when the notes file no longer exists.
 */
#include "controls/new_version_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "controls/dialog_units.h"
#include "controls/rtf_text_document.h"
#include "platform/files.h"

namespace vx {

namespace {

// Release notes are small documents; a larger file is not read whole.
constexpr qint64 kNotesLimit = 8 * 1024 * 1024;

// A read-only line edit owned by parent, showing text as given.
QLineEdit* VersionField(const std::string& text, QWidget* parent) {
    auto* field = new QLineEdit(QString::fromStdString(text), parent);
    field->setReadOnly(true);
    return field;
}

}  // namespace

DNewVersionAvailable::DNewVersionAvailable(std::string releaseNotesPath, std::string currentVersion,
                                           std::string newVersion, QWidget* parent)
    : QDialog(parent), m_strReleaseNotesPath(std::move(releaseNotesPath)) {
    setWindowTitle("New Installer Version Available");
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("A newer version of the installer application is available.", this));
    auto* form = new QFormLayout;
    form->addRow("Current version:", VersionField(currentVersion, this));
    form->addRow("New version:", VersionField(newVersion, this));
    layout->addLayout(form);
    layout->addWidget(new QLabel("New version information:", this));
    m_pNotes = new QTextEdit(this);
    m_pNotes->setReadOnly(true);
    m_pNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The notes area gets stretch 1, so it takes all extra height when the dialog grows.
    layout->addWidget(m_pNotes, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* download = buttons->addButton("Download", QDialogButtonBox::AcceptRole);
    buttons->addButton("Ignore", QDialogButtonBox::RejectRole);
    download->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The initial size is given in dialog units, so it follows the dialog font set above.
    resize(DluSize(300, 220));

    // A file that cannot be opened leaves the notes empty, and the dialog still shows. At most
    // kNotesLimit bytes are read, so a longer file is parsed cut short.
    QFile file(QString::fromStdString(m_strReleaseNotesPath));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kNotesLimit);
        FillTextDocumentFromRtf(*m_pNotes->document(),
                                std::string_view(bytes.constData(), bytes.size()));
    }
}

int DNewVersionAvailable::exec() {
    // The check is made again at exec time because the file may be removed after construction. In
    // that case the result is set as well, so result() agrees with the return value.
    if (!platform::PathExists(m_strReleaseNotesPath)) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

}  // namespace vx
