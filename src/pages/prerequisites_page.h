#pragma once
// The two prerequisites pages share one template: the four Microsoft
// runtimes in a group "Pre-requisites Installation Status", an "Uninstall"
// button beside rows 1 and 2, the bottom text and "Download Installables".
#include <string>

#include "pages/component_page.h"

class QPushButton;

namespace vx {

class PreRequisitesPage : public ComponentPage {
    Q_OBJECT

  public:
    PreRequisitesPage(const std::string& title, const std::string& headerText,
                      QWidget* parent = nullptr);

    QPushButton* UninstallButton(int row) const { return uninstall_[row]; }

    // "Uninstall" of rows 1 and 2: enabled unless the row reads "Not Installed".
    int RefreshControls() override;

  protected:
    // Back and Next, "Cancel", the download button when the folder is writable.
    void PrepareEntry();

  private:
    QPushButton* uninstall_[2] = {nullptr, nullptr};
};

}  // namespace vx
