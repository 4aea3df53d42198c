/*
 * Row 0 is the runtime and row 1 the SDK, whose buttons work only while the SDK box is checked.
 * The box starts from whether the SDK product is installed. Changing the box updates the sheet's
 * m_bInstallSdk, and unchecking it may uninstall the SDK after asking. After each action
 * UpdateCompletion decides whether the wizard may go on: with the SDK wanted, when the manager's
 * status update returns 1; without it, when the runtime alone is installed.
 */
#include "pages/install_core_components.h"

#include <QCheckBox>
#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/component_names.h"
#include "components/detection.h"
#include "components/install_texts.h"
#include "components/page_rules.h"
#include "components/product_codes.h"
#include "pages/component_group.h"
#include "ui/host.h"

namespace vx {

namespace {

constexpr const char* kUninstallSdkQuestion =
    "This will un-install the Vantorix Glimrox SDK.\nDo you want to proceed?";

}  // namespace

ovDInstallCoreComponents::ovDInstallCoreComponents(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Core Component Installation", 2, parent),
      m_bSdkChecked(IsProductInstalled(MakerCodes().sdk)) {
    m_strPageKey = "CoreComponents";
    SetRecords(RecordPage::CoreComponents);

    AddTextLine(
        QStringLiteral("The Vantorix Vision Software core components include the Vantorix Runtime "
                       "installation."));
    AddTextLine(QStringLiteral(
        "The Vantorix Runtime is a shared component used by the Vantorix Glimrox SDK, the "
        "Vantorix Vision Apps and the Vantorix Vision Software."));

    sdkBox_ = new QCheckBox(this);
    sdkBox_->setAccessibleName(QString::fromUtf8(names::kSdk));
    // Both groups reserve the check box's width so that their columns line up, though only the SDK
    // row holds the box.
    const int leadWidth = sdkBox_->sizeHint().width();

    ComponentGroup* core = AddGroup(QStringLiteral("Core Components"));
    core->ReserveLeadColumn(leadWidth);
    core->AddRow(&Row(0));

    ComponentGroup* sdk =
        AddGroup(QStringLiteral("Vantorix Glimrox SDK (Please select to install)"));
    sdk->ReserveLeadColumn(leadWidth);
    sdk->AddRow(&Row(1), sdkBox_);

    ComponentGroup* groups[2] = {core, sdk};
    // The lambdas capture the page row, so group i's buttons act on record i alone.
    for (int row = 0; row < 2; ++row) {
        install_[row] = groups[row]->AddRowButton(0, 0, QStringLiteral("Install"));
        uninstall_[row] = groups[row]->AddRowButton(0, 1, QStringLiteral("Uninstall"));
        connect(install_[row], &QPushButton::clicked, this, [this, row] { OnInstall(row); });
        connect(uninstall_[row], &QPushButton::clicked, this, [this, row] { OnUninstall(row); });
    }
    connect(sdkBox_, &QCheckBox::clicked, this, [this] { OnSdkBoxClicked(); });

    m_strMessage =
        "Please install correct versions of all the Vantorix Glimrox SDK core components by "
        "clicking on the 'Install' buttons,\nThen click on the 'Next' button to proceed.";
    AddDownloadButton(QStringLiteral("Download Installables"));
    // Puts m_bSdkChecked into the check box now that the box exists.
    UpdateData(false);
}

void ovDInstallCoreComponents::DoDataExchange(bool saveAndValidate) {
    ComponentPage::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_bSdkChecked = sdkBox_->isChecked();
    } else {
        sdkBox_->setChecked(m_bSdkChecked);
    }
}

bool ovDInstallCoreComponents::OnSetActive() {
    SetSheetButtons(kWizBackNext, "Cancel");
    ShowDownloadButtonWhenWritable();
    // UpdateCompletion runs last, so its button request replaces the one made at the start of
    // activation.
    const bool result = ovDPropertyPageBase::OnSetActive();
    UpdateCompletion();
    return result;
}

int ovDInstallCoreComponents::RefreshControls() {
    const std::string& runtime = Row(0).status;
    const std::string& sdk = Row(1).status;
    install_[0]->setEnabled(InstallEnabled({runtime}));
    uninstall_[0]->setEnabled(UninstallEnabled({runtime}));
    // The SDK buttons stay disabled while the SDK is not wanted, whatever its status.
    install_[1]->setEnabled(m_bSdkChecked && InstallEnabled({sdk}));
    uninstall_[1]->setEnabled(m_bSdkChecked && UninstallEnabled({sdk}));
    return 1;
}

void ovDInstallCoreComponents::OnInstall(int row) {
    OnInstallComponents(row, row);
    UpdateCompletion();
}

void ovDInstallCoreComponents::OnUninstall(int row) {
    OnUninstallComponents(row, row);
    UpdateCompletion();
}

void ovDInstallCoreComponents::OnSdkBoxClicked() {
    // The box is read into m_bSdkChecked first, so the sheet learns the new choice before any
    // question is asked.
    UpdateData(true);
    SetSheetInstallSdk(m_bSdkChecked);
    // Unchecking an SDK in any status other than not-installed asks first; an answer other than
    // Yes puts the flag, the sheet and the box back to checked and stops.
    if (!m_bSdkChecked && Row(1).status != InstallStatus::kNotInstalled) {
        const int answer = Host().MessageBox(kUninstallSdkQuestion, ui::kAppTitle,
                                             ui::Buttons::YesNo, ui::Icon::Question);
        if (answer != ui::kIdYes) {
            m_bSdkChecked = true;
            SetSheetInstallSdk(true);
            UpdateData(false);
            return;
        }
        // The row range 1 to 1 uninstalls only the SDK.
        OnUninstallComponents(1, 1);
        UpdateCompletion();
    }
    RefreshControls();
    UpdateCompletion();
}

void ovDInstallCoreComponents::SetSheetInstallSdk(bool install) {
    if (GetSheet() != nullptr) {
        GetSheet()->m_bInstallSdk = install;
    }
}

void ovDInstallCoreComponents::UpdateCompletion() {
    bool complete = false;
    if (m_bSdkChecked) {
        // With the SDK wanted, completion is the status update's own result of 1, and the labels
        // are refreshed because that update rewrote the row strings.
        complete = m_pManager->UpdateStatus() == 1;
        UpdateData(false);
    } else {
        // Without the SDK only the runtime row counts; for example, runtime installed and SDK not
        // installed gives Next with "Finish".
        complete = Row(0).status == InstallStatus::kInstalled;
    }
    if (complete) {
        // When complete, the sheet shows Back, Next and the cancel button captioned "Finish";
        // otherwise it shows Back only, with "Cancel".
        SetSheetButtons(kWizBackNext, "Finish");
    } else {
        SetSheetButtons(kWizBack, "Cancel");
    }
}

}  // namespace vx
