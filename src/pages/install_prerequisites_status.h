#pragma once
// "Prerequisite Installation Status": follows the prerequisites page and
// lets the wizard go on only when all four runtimes are installed.
#include "pages/prerequisites_page.h"

namespace vx {

class ovDInstallPreRequisitesStatus : public PreRequisitesPage {
    Q_OBJECT

  public:
    explicit ovDInstallPreRequisitesStatus(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }

    // The uninstall buttons, then the verdict: Next only when all four are
    // installed, with the bottom text that says what to do.
    int RefreshControls() override;
};

}  // namespace vx
