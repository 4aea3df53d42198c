/*
 * Builds the page for the optional IPP and Bionic API modules and for choosing the active Korvlib
 * build. Each module row gets its own group with Install and Remove buttons that first check the
 * runtime and then act on that single row. The Korvlib group shows the build name and status from
 * m_build, which RecognizeBuild and OnChange update and DoDataExchange copies into the labels.
 * m_build also depends on the IPP row's status, so removing IPP recognises the build again. Next
 * and Finish are refused until m_build's status equals kBuildStatusOk.
 */
#include "pages/install_modules.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/installer_sheet.h"
#include "pages/component_group.h"
#include "pages/korvlib_version_selection.h"
#include "pages/page_metrics.h"
#include "ui/host.h"

namespace vx {

ovDInstallModules::ovDInstallModules(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Optional Vantorix Modules", kRowCount, parent) {
    m_strPageKey = "Modules";
    SetRecords(RecordPage::Modules);

    AddTextLine(QStringLiteral(
        "Please click on the 'Install' buttons to add the required Vantorix modules"));
    // Titles are indexed by row, so their order must match RowIndex: kIpp (0) is "IPP" and kBionic
    // (1) is "Bionic API Files".
    const char* kGroupTitles[kRowCount] = {"IPP", "Bionic API Files"};
    for (int row = 0; row < kRowCount; ++row) {
        ComponentGroup* group = AddGroup(QString::fromUtf8(kGroupTitles[row]));
        group->AddRow(&Row(row));
        // Each group holds one row, so the buttons go on that group's row index 0.
        install_[row] = group->AddRowButton(0, 0, QStringLiteral("Install"));
        remove_[row] = group->AddRowButton(0, 1, QStringLiteral("Remove"));
        // row is captured by value, so each button acts on its own row.
        connect(install_[row], &QPushButton::clicked, this, [this, row] { OnInstall(row); });
        connect(remove_[row], &QPushButton::clicked, this, [this, row] { OnRemove(row); });
    }

    ComponentGroup* korvlib = AddGroup(QStringLiteral("Korvlib Options"));
    auto* line = new QWidget(korvlib);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(DluToPixelsX(6));
    lineLayout->addWidget(new QLabel(QStringLiteral("Current Korvlib.dll version:"), line));
    buildName_ = new QLabel(line);
    QFont bold = buildName_->font();
    bold.setBold(true);
    buildName_->setFont(bold);
    lineLayout->addWidget(buildName_);
    lineLayout->addStretch(1);
    buildStatus_ = new QLabel(line);
    lineLayout->addWidget(buildStatus_);
    // The Change button sits in column 1 of the wide row that holds the labels.
    const int index = korvlib->AddWideRow(line);
    change_ = korvlib->AddRowButton(index, 1, QStringLiteral("Change"));
    connect(change_, &QPushButton::clicked, this, [this] { OnChange(); });

    AddDownloadButton(QStringLiteral("Download Modules"));
}

// The labels only display m_build, so saving reads nothing back; loading writes the build's name
// and status into them.
void ovDInstallModules::DoDataExchange(bool saveAndValidate) {
    ComponentPage::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        return;
    }
    buildName_->setText(QString::fromStdString(m_build.name));
    buildStatus_->setText(QString::fromStdString(m_build.status));
}

// Status is refreshed before UpdateData and RefreshControls so both use current rows. Recognition
// runs after the base activation and calls UpdateData again, so the labels show the newly
// recognised build; the base's result is returned whatever recognition finds.
bool ovDInstallModules::OnSetActive() {
    SetSheetButtons(kWizBackNext, "Finish");
    ShowDownloadButtonWhenWritable();
    m_strMessage =
        "Please click on the 'Next' button to install the optional utility softwares.\nOr click "
        "on the 'Finish' button to complete the installation.";
    m_pManager->UpdateStatus();
    UpdateData(false);
    RefreshControls();
    const bool result = ovDPropertyPageBase::OnSetActive();
    RecognizeBuild();
    return result;
}

int ovDInstallModules::RefreshControls() {
    for (int row = 0; row < kRowCount; ++row) {
        install_[row]->setEnabled(InstallEnabled({Row(row).status}));
        remove_[row]->setEnabled(UninstallEnabled({Row(row).status}));
    }
    // Change stays enabled whatever the rows' status.
    change_->setEnabled(true);
    return 1;
}

void ovDInstallModules::OnInstall(int row) {
    if (!CheckRuntimeForModules(Host())) {
        return;
    }
    OnInstallComponents(row, row);
}

// Recognition takes the IPP status as input, so removing IPP can change which build counts as
// correct. Installing a row does not recognise the build again.
void ovDInstallModules::OnRemove(int row) {
    if (!CheckRuntimeForModules(Host())) {
        return;
    }
    OnUninstallComponents(row, row);
    if (row == kIpp) {
        RecognizeBuild();
    }
}

void ovDInstallModules::RecognizeBuild() {
    RecognizeKorvlibBuild(Host(), Row(kIpp).status, &m_build);
    UpdateData(false);
}

// *build is only written on "Select"; it also preselects the dialog with the caller's value.
bool ovDInstallModules::SelectBuild(int* build, bool ippAvailable) {
    DKorvlibVersionSelection dialog(Host(), this);
    dialog.m_nSelection = *build;
    dialog.m_bIppAvailable = ippAvailable;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    *build = dialog.m_nSelection;
    return true;
}

// Starts from the current build number, 0 when none is recognised. On cancel, m_build and the
// labels stay as they are.
void ovDInstallModules::OnChange() {
    int build = m_build.number;
    if (!SelectBuild(&build, IsIppAvailable(Row(kIpp).status))) {
        return;
    }
    // Copies the chosen build into the runtime folder and recognises it.
    ChangeKorvlibBuild(Host(), build, Row(kIpp).status, &m_build);
    UpdateData(false);
}

bool ovDInstallModules::BuildAccepted() {
    if (m_build.status == kBuildStatusOk) {
        return true;
    }
    Host().MessageBox(kBuildNotSelectedMessage, ui::kAppTitle, ui::Buttons::Ok, ui::Icon::Error);
    return false;
}

// Returning -1 skips the base's OnWizardNext whenever the build is not accepted; OnWizardFinish
// does the same.
int ovDInstallModules::OnWizardNext() {
    if (!BuildAccepted()) {
        return -1;
    }
    return ovDPropertyPageBase::OnWizardNext();
}

int ovDInstallModules::OnWizardFinish() {
    if (!BuildAccepted()) {
        return -1;
    }
    return ovDPropertyPageBase::OnWizardFinish();
}

}  // namespace vx
