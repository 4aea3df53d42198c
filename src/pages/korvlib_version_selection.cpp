/*
 * A modal dialog that lets the user pick one of five builds of the library. The constructor lays
 * out five exclusive radio buttons with ids 1 to 5, plus "Select" and "Cancel". exec first runs
 * OnInitDialog, which takes the captions from the build numbers, disables the IPP builds when
 * m_bIppAvailable is false, and checks the m_nSelection button if that build may be chosen.
 * "Select" writes the checked build back to m_nSelection and accepts. With nothing checked it
 * shows a message and the dialog stays open.
 */
#include "pages/korvlib_version_selection.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/page_rules.h"
#include "pages/page_metrics.h"
#include "ui/host.h"

namespace vx {

DKorvlibVersionSelection::DKorvlibVersionSelection(ui::Host& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setWindowTitle(QStringLiteral("Select Korvlib Version"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(DluToPixelsX(10), DluToPixelsY(8), DluToPixelsX(10),
                               DluToPixelsY(8));
    layout->setSpacing(DluToPixelsY(6));

    auto* frame = new QGroupBox(this);
    auto* choices = new QVBoxLayout(frame);
    choices->setContentsMargins(DluToPixelsX(10), DluToPixelsY(6), DluToPixelsX(10),
                                DluToPixelsY(6));
    choices->setSpacing(DluToPixelsY(5));
    // One selection at a time: clicking a button clears the four others.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        choices_[i] = new QRadioButton(frame);
        // The button ids are the build numbers, i + 1, the same numbering that m_nSelection uses.
        group->addButton(choices_[i], static_cast<int>(i) + 1);
        choices->addWidget(choices_[i]);
    }
    layout->addWidget(frame);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* select =
        buttons->addButton(QStringLiteral("Select"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    for (QPushButton* b : {select, cancel}) {
        b->setMinimumSize(ButtonWidth(), ButtonHeight());
    }
    select->setDefault(true);
    connect(select, &QPushButton::clicked, this, [this] { OnSelect(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(DluToPixelsX(170));
}

void DKorvlibVersionSelection::OnInitDialog() {
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const int build = static_cast<int>(i) + 1;
        choices_[i]->setText(QString::fromUtf8(KorvlibBuildName(build)));
        choices_[i]->setEnabled(m_bIppAvailable || !IsIppBuild(build));
    }
    // Nothing preselected for 0, nor for an IPP build without IPP.
    const bool preselect =
        m_nSelection >= 1 && m_nSelection <= 5 && (m_bIppAvailable || !IsIppBuild(m_nSelection));
    if (preselect) {
        choices_[m_nSelection - 1]->setChecked(true);
    }
}

int DKorvlibVersionSelection::exec() {
    // OnInitDialog runs on every exec, just before the dialog shows, so inputs set after
    // construction still take effect.
    OnInitDialog();
    return QDialog::exec();
}

void DKorvlibVersionSelection::OnSelect() {
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        if (choices_[i]->isChecked()) {
            // Button i stands for build i + 1; this is the only path that closes the dialog with
            // acceptance.
            m_nSelection = static_cast<int>(i) + 1;
            accept();
            return;
        }
    }
    // The dialog stays open after the message, so the user can still choose a build or cancel.
    host_.MessageBox("Please select a version.", ui::kAppTitle, ui::Buttons::Ok);
}

}  // namespace vx
