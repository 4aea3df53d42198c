#include "pages/install_prerequisites.h"

#include "app/installer_sheet.h"

namespace vx {

ovDInstallPreRequisites::ovDInstallPreRequisites(const std::string& title, QWidget* parent)
    : PreRequisitesPage(title, "Prerequisite Installation", parent) {
    m_strMessage =
        "Please click on the 'Next' button to install the Vantorix pre-requisite components";
}

bool ovDInstallPreRequisites::OnSetActive() {
    PrepareEntry();
    return ovDPropertyPageBase::OnSetActive();
}

int ovDInstallPreRequisites::OnWizardNext() {
    // Install whatever is missing, then go on whatever the outcome: the
    // status page shows the result.
    OnInstallComponents(0, 3);
    return ovDPropertyPageBase::OnWizardNext();
}

bool ovDInstallPreRequisites::IsPageSkipped() {
    return m_pManager->UpdateStatus() == 1;
}

}  // namespace vx
