#pragma once
// The window of DUninstallComponent (template 141, 334 by 212 dialog
// units): the banner, the fixed "Uninstalling... Please wait..." line, the
// creeping progress bar and the "Abort" button.
#include "controls/modal_dialog_window.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class DUninstallComponent;
class hvComponentInstallHeader;

class DUninstallComponentWindow : public ModalDialogWindow {
    Q_OBJECT
  public:
    DUninstallComponentWindow(DUninstallComponent& dialog, QWidget* parent);

    QLabel* TextLabel() const { return m_pText; }
    QProgressBar* ProgressBar() const { return m_pBar; }
    QPushButton* AbortButton() const { return m_pAbort; }
    hvComponentInstallHeader* Header() const { return m_pHeader; }

  protected:
    void ShowState() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    DUninstallComponent& m_dialog;
    hvComponentInstallHeader* m_pHeader;
    QLabel* m_pText;
    QProgressBar* m_pBar;
    QPushButton* m_pAbort;
};

}  // namespace vx
