/*
 * Builds the page of three optional utilities, each in its own group with an "Install" and an
 * "Uninstall" button, and keeps those buttons in step with each row's status. The constructor
 * binds the page to the utilities' records, and each button acts on its own row alone by passing
 * that row as both the first and the last index. RefreshControls works out each button's enabled
 * state again from its row's status.
 */
#include "pages/install_utilities.h"

#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/page_rules.h"
#include "pages/component_group.h"

namespace vx {

ovDInstallUtilities::ovDInstallUtilities(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Optional Utility Software", kRowCount, parent) {
    m_strPageKey = "Utilities";
    SetRecords(RecordPage::Utilities);

    AddTextLine(QStringLiteral(
        "Please click on the 'Install' buttons to install the required utility softwares"));
    // Indexed by RowIndex, so kGroupTitles[kWatchdog] titles the first group and each later title
    // belongs to the next row, up to kRowCount - 1.
    const char* kGroupTitles[kRowCount] = {"Vantorix Watchdog - Vivacor", "TightVNC", "Trellon"};
    for (int row = 0; row < kRowCount; ++row) {
        ComponentGroup* group = AddGroup(QString::fromUtf8(kGroupTitles[row]));
        group->AddRow(&Row(row));
        // Each group holds just its own row, so both buttons sit at row 0 of the group, in columns
        // 0 and 1.
        install_[row] = group->AddRowButton(0, 0, QStringLiteral("Install"));
        uninstall_[row] = group->AddRowButton(0, 1, QStringLiteral("Uninstall"));
        connect(install_[row], &QPushButton::clicked, this,
                [this, row] { OnInstallComponents(row, row); });
        connect(uninstall_[row], &QPushButton::clicked, this,
                [this, row] { OnUninstallComponents(row, row); });
    }
    AddDownloadButton(QStringLiteral("Download Installables"));
}

bool ovDInstallUtilities::OnSetActive() {
    SetSheetButtons(kWizBackNext, "Finish");
    ShowDownloadButtonWhenWritable();
    return ActivateWithStatusWarning(
        "Please click on the 'Next' button to install the optional Vantorix Camera Drivers.\nOr "
        "click on the 'Finish' button to complete the installation.");
}

int ovDInstallUtilities::RefreshControls() {
    for (int row = 0; row < kRowCount; ++row) {
        install_[row]->setEnabled(InstallEnabled({Row(row).status}));
        uninstall_[row]->setEnabled(UninstallEnabled({Row(row).status}));
    }
    return 1;
}

}  // namespace vx
