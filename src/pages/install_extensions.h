#pragma once
// "Recommended Vantorix Extensions": Python 2.6, its packages and the
// computer-vision libraries, nine components in four groups. The two
// OpenCV 2.X builds exclude each other, and every change of the Python
// installation renames the Python DLL in the runtime's folder.
#include "pages/component_page.h"

class QPushButton;

namespace vx {

class ovDInstallExtensions : public ComponentPage {
    Q_OBJECT

  public:
    // Rows of the page, in install-manager order.
    enum RowIndex {
        kPython = 0,
        kPywin32,
        kPyserial,
        kScipy,
        kNumpy,
        kOpenCV11,
        kCtypesOpenCV,
        kOpenCV231,
        kOpenCV242,
        kRowCount
    };
    // The groups' buttons: the first three groups have one pair each, the
    // OpenCV 2.X group one pair per row.
    enum ButtonPair { kPython2D = 0, kPython3D, kOpenCV, kOpenCV231Pair, kOpenCV242Pair, kPairs };

    explicit ovDInstallExtensions(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }

    QPushButton* InstallButton(ButtonPair pair) const { return install_[pair]; }
    QPushButton* UninstallButton(ButtonPair pair) const { return uninstall_[pair]; }

    int RefreshControls() override;

  private:
    void OnInstall(ButtonPair pair);
    void OnUninstall(ButtonPair pair);
    // One OpenCV 2.X build with its dependencies, after the exclusion check
    // against the other build.
    void InstallOpenCV2(int row);

    QPushButton* install_[kPairs] = {};
    QPushButton* uninstall_[kPairs] = {};
};

}  // namespace vx
