#include "pages/install_modules.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/install_texts.h"
#include "components/korvlib_builds.h"
#include "components/page_rules.h"
#include "pages/button_states.h"
#include "pages/component_group.h"
#include "pages/korvlib_version_selection.h"
#include "pages/page_records.h"
#include "ui/host.h"

namespace vx {

namespace {

constexpr const char* kBuildNotAccepted =
    "Error: Correct Korvlib version not selected. Please select a correct version and try "
    "again.";

}  // namespace

ovDInstallModules::ovDInstallModules(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Optional Vantorix Modules", kRowCount, parent) {
    m_strPageKey = "Modules";
    SetRecords(*this, ModuleRecords(*this));

    AddTextLine(QStringLiteral(
        "Please click on the 'Install' buttons to add the required Vantorix modules"));
    const char* kGroupTitles[kRowCount] = {"IPP", "Bionic API Files"};
    for (int row = 0; row < kRowCount; ++row) {
        ComponentGroup* group = AddGroup(QString::fromUtf8(kGroupTitles[row]));
        group->AddRow(&Row(row));
        install_[row] = group->AddRowButton(0, 0, QStringLiteral("Install"));
        remove_[row] = group->AddRowButton(0, 1, QStringLiteral("Remove"));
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
    const int index = korvlib->AddWideRow(line);
    change_ = korvlib->AddRowButton(index, 1, QStringLiteral("Change"));
    connect(change_, &QPushButton::clicked, this, [this] { OnChange(); });

    AddDownloadButton(QStringLiteral("Download Modules"));
}

void ovDInstallModules::DoDataExchange(bool saveAndValidate) {
    ComponentPage::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        return;
    }
    buildName_->setText(QString::fromStdString(m_strBuildName));
    buildStatus_->setText(QString::fromStdString(m_strBuildStatus));
}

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
        install_[row]->setEnabled(CanInstall(Row(row).status));
        remove_[row]->setEnabled(CanUninstall(Row(row).status));
    }
    change_->setEnabled(true);
    return 1;
}

void ovDInstallModules::OnInstall(int row) {
    if (!CheckRuntimeForModules(Host())) {
        return;
    }
    OnInstallComponents(row, row);
}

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
    RecognizeKorvlibBuild(Host(), Row(kIpp).status, &m_nBuild, &m_strBuildName,
                          &m_strBuildStatus);
    UpdateData(false);
}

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

void ovDInstallModules::OnChange() {
    int build = m_nBuild;
    if (!SelectBuild(&build, Row(kIpp).status != InstallStatus::kNotInstalled)) {
        return;
    }
    if (ChangeKorvlibBuild(Host(), build, &m_nBuild)) {
        RecognizeBuild();
    }
}

bool ovDInstallModules::BuildAccepted() {
    if (m_strBuildStatus == "Ok") {
        return true;
    }
    Host().MessageBox(kBuildNotAccepted, ui::kAppTitle, ui::Buttons::Ok, ui::Icon::Error);
    return false;
}

int ovDInstallModules::OnWizardNext() {
    if (!BuildAccepted()) {
        return -1;
    }
    return ovDPropertyPageBase::OnWizardNext();
}

bool ovDInstallModules::OnWizardFinish() {
    if (!BuildAccepted()) {
        return false;
    }
    return ovDPropertyPageBase::OnWizardFinish();
}

}  // namespace vx
