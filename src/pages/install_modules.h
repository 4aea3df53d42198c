#pragma once
// "Optional Vantorix Modules": the IPP module and the Bionic API files (zip
// archives unpacked below the runtime's folder), and which of the five
// builds of KorvLib.dll is active in the runtime's folder. Every change here
// needs the runtime of this version; Next is refused until the active build
// is recognised as correct.
#include "components/page_rules.h"
#include "pages/component_page.h"

class QLabel;
class QPushButton;

namespace vx {

class ovDInstallModules : public ComponentPage {
    Q_OBJECT

  public:
    enum RowIndex { kIpp = 0, kBionic, kRowCount };

    explicit ovDInstallModules(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardFinish() override;
    bool IsPageSkipped() override { return false; }

    // The active build: its number (0 none recognised, 1-5 in build order),
    // the build name and the build status ("Ok", "Incorrect Version",
    // "Error"); empty until recognised.
    KorvlibBuildState m_build;

    QPushButton* InstallButton(int row) const { return install_[row]; }
    QPushButton* RemoveButton(int row) const { return remove_[row]; }
    QPushButton* ChangeButton() const { return change_; }
    QLabel* BuildNameLabel() const { return buildName_; }
    QLabel* BuildStatusLabel() const { return buildStatus_; }

    // Recognises the active build and shows it.
    void RecognizeBuild();
    // "Change": the selection dialog, then the copy of the chosen build.
    void OnChange();

    int RefreshControls() override;

  protected:
    void DoDataExchange(bool saveAndValidate) override;
    // Runs the selection dialog; returns true for "Select" with the chosen
    // build in *build. Tests replace it to answer without a window.
    virtual bool SelectBuild(int* build, bool ippAvailable);

  private:
    void OnInstall(int row);
    void OnRemove(int row);
    // Refuses to leave the page (with the message) unless the active build
    // is correct.
    bool BuildAccepted();

    QPushButton* install_[kRowCount] = {};
    QPushButton* remove_[kRowCount] = {};
    QPushButton* change_ = nullptr;
    QLabel* buildName_ = nullptr;
    QLabel* buildStatus_ = nullptr;
};

}  // namespace vx
