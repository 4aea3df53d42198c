#pragma once
// "Prerequisite Installation": shows the state of the four runtimes and
// installs the missing ones when the user clicks Next. Passed over by Back
// and Next when all four are installed.
#include "pages/prerequisites_page.h"

namespace vx {

class ovDInstallPreRequisites : public PreRequisitesPage {
    Q_OBJECT

  public:
    explicit ovDInstallPreRequisites(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    int OnWizardNext() override;
    bool IsPageSkipped() override;
};

}  // namespace vx
