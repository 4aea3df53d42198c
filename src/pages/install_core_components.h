#pragma once
// "Core Component Installation": the product runtime and the Glimrox SDK,
// each with its own "Install" and "Uninstall", and the check box by which
// the user decides whether the SDK is wanted at all.
#include "pages/component_page.h"

class QCheckBox;
class QPushButton;

namespace vx {

class ovDInstallCoreComponents : public ComponentPage {
    Q_OBJECT

  public:
    explicit ovDInstallCoreComponents(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }

    // The user's choice to have the SDK (check box 1039).
    bool m_bSdkChecked = false;

    QCheckBox* SdkCheckBox() const { return sdkBox_; }
    QPushButton* InstallButton(int row) const { return install_[row]; }
    QPushButton* UninstallButton(int row) const { return uninstall_[row]; }

    int RefreshControls() override;

  protected:
    void DoDataExchange(bool saveAndValidate) override;

  private:
    void OnInstall(int row);
    void OnUninstall(int row);
    void OnSdkBoxClicked();
    // Next and "Finish" once the core components are complete, else Back
    // only and "Cancel".
    void UpdateCompletion();
    void SetSheetInstallSdk(bool install);

    QCheckBox* sdkBox_ = nullptr;
    QPushButton* install_[2] = {nullptr, nullptr};
    QPushButton* uninstall_[2] = {nullptr, nullptr};
};

}  // namespace vx
