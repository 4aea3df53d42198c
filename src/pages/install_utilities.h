#pragma once
// "Optional Utility Software": the product's watchdog, TightVNC and the
// Trellon runtime controller, each in its own group with "Install" and
// "Uninstall".
#include "pages/component_page.h"

class QPushButton;

namespace vx {

class ovDInstallUtilities : public ComponentPage {
    Q_OBJECT

  public:
    enum RowIndex { kWatchdog = 0, kTightVnc, kTrellon, kRowCount };

    explicit ovDInstallUtilities(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }

    QPushButton* InstallButton(int row) const { return install_[row]; }
    QPushButton* UninstallButton(int row) const { return uninstall_[row]; }

    int RefreshControls() override;

  private:
    QPushButton* install_[kRowCount] = {};
    QPushButton* uninstall_[kRowCount] = {};
};

}  // namespace vx
