/*
 * Shows the result of the prerequisite installation and decides from the manager's status whether
 * the wizard may go on or only back.
 */
#include "pages/install_prerequisites_status.h"

#include "app/installer_sheet.h"

namespace vx {

ovDInstallPreRequisitesStatus::ovDInstallPreRequisitesStatus(const std::string& title,
                                                             QWidget* parent)
    : PreRequisitesPage(title, "Prerequisite Installation Status", parent) {}

bool ovDInstallPreRequisitesStatus::OnSetActive() {
    PrepareEntry();
    return ovDPropertyPageBase::OnSetActive();
}

// A status of 1 gives Back and Next; any other value leaves only Back. The message is set before
// UpdateData(false) so the new text reaches the page.
int ovDInstallPreRequisitesStatus::RefreshControls() {
    if (m_pManager->UpdateStatus() == 1) {
        SetSheetButtons(kWizBackNext, nullptr);
        m_strMessage = "Please click on the 'Next' button to proceed";
    } else {
        SetSheetButtons(kWizBack, nullptr);
        m_strMessage =
            "Pre-requisites are not installed successfully. Please click on the 'Back' button "
            "to try again";
    }
    UpdateData(false);
    PreRequisitesPage::RefreshControls();
    return 1;
}

}  // namespace vx
