#pragma once
// The window of DDownloadAndInstallComponent (template 135, 334 by 212
// dialog units): the banner with the batch position and the component's
// name, three status lines, the progress bar and the "Abort" button.
#include "controls/modal_dialog_window.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class DDownloadAndInstallComponent;
class hvComponentInstallHeader;

class DDownloadAndInstallComponentWindow : public ModalDialogWindow {
    Q_OBJECT
  public:
    static constexpr unsigned kFinalStatePauseMs = 100;

    DDownloadAndInstallComponentWindow(DDownloadAndInstallComponent& dialog, QWidget* parent);

    QLabel* StatusLabel() const { return m_pStatus; }
    QLabel* ProgressLabel() const { return m_pProgress; }
    QLabel* InstallLabel() const { return m_pInstall; }
    QProgressBar* ProgressBar() const { return m_pBar; }
    QPushButton* AbortButton() const { return m_pAbort; }
    hvComponentInstallHeader* Header() const { return m_pHeader; }

  protected:
    void ShowState() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    DDownloadAndInstallComponent& m_dialog;
    hvComponentInstallHeader* m_pHeader;
    QLabel* m_pStatus;
    QLabel* m_pProgress;
    QLabel* m_pInstall;
    QProgressBar* m_pBar;
    QPushButton* m_pAbort;
};

}  // namespace vx
