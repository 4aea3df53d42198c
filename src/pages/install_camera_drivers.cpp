/*
 * Builds the camera-driver page: one row in one group, with Install and Remove buttons and the
 * download button. Activation refreshes the statuses and enables each button from the row's
 * status. Each button runs the shared install or uninstall for row 0, but only after the runtime
 * check passes.
 */
#include "pages/install_camera_drivers.h"

#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/page_rules.h"
#include "pages/component_group.h"

namespace vx {

ovDInstallCameraDrivers::ovDInstallCameraDrivers(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Optional Vantorix Camera Drivers", 1, parent) {
    m_strPageKey = "CameraDrivers";
    SetRecords(RecordPage::CameraDrivers);

    AddTextLine(
        QStringLiteral("Please click on the 'Install' buttons to add the required camera drivers"));
    ComponentGroup* group = AddGroup(QStringLiteral("Shared Memory Camera Driver"));
    group->AddRow(&Row(0));
    install_ = group->AddRowButton(0, 0, QStringLiteral("Install"));
    remove_ = group->AddRowButton(0, 1, QStringLiteral("Remove"));
    connect(install_, &QPushButton::clicked, this, [this] { OnInstall(); });
    connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });

    m_strMessage = "Please click on the 'Finish' button to exit.";
    AddDownloadButton(QStringLiteral("Download Camera Drivers"));
}

bool ovDInstallCameraDrivers::OnSetActive() {
    // The last page: only Back and the cancel button captioned "Finish".
    SetSheetButtons(kWizBack, "Finish");
    ShowDownloadButtonWhenWritable();
    // Statuses are refreshed before UpdateData(false), so the labels and RefreshControls both see
    // the new row status.
    m_pManager->UpdateStatus();
    UpdateData(false);
    RefreshControls();
    ovDPropertyPageBase::OnSetActive();
    return true;
}

int ovDInstallCameraDrivers::RefreshControls() {
    install_->setEnabled(InstallEnabled({Row(0).status}));
    remove_->setEnabled(UninstallEnabled({Row(0).status}));
    return 1;
}

void ovDInstallCameraDrivers::OnInstall() {
    // The row range 0 to 0 is the page's single record; nothing runs unless CheckRuntimeForModules
    // returns true.
    if (CheckRuntimeForModules(Host())) {
        OnInstallComponents(0, 0);
    }
}

void ovDInstallCameraDrivers::OnRemove() {
    if (CheckRuntimeForModules(Host())) {
        OnUninstallComponents(0, 0);
    }
}

}  // namespace vx
