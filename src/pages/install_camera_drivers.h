#pragma once
// "Optional Vantorix Camera Drivers": the shared-memory camera client, a zip
// module below the runtime's folder. The last page of the wizard.
#include "pages/component_page.h"

class QPushButton;

namespace vx {

class ovDInstallCameraDrivers : public ComponentPage {
    Q_OBJECT

  public:
    explicit ovDInstallCameraDrivers(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }

    QPushButton* InstallButton() const { return install_; }
    QPushButton* RemoveButton() const { return remove_; }

    int RefreshControls() override;

  private:
    void OnInstall();
    void OnRemove();

    QPushButton* install_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace vx
