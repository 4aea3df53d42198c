#pragma once
// The window of DDownloadErrorHandlingOption (template 178, 310 by 97 dialog
// units): the message line and the buttons "Retry", "Ignore", "Ignore All"
// and "Quit".
#include "controls/modal_dialog_window.h"

class QLabel;
class QPushButton;

namespace vx {

class DDownloadErrorHandlingOption;

class DDownloadErrorHandlingOptionWindow : public ModalDialogWindow {
    Q_OBJECT
  public:
    DDownloadErrorHandlingOptionWindow(DDownloadErrorHandlingOption& dialog, QWidget* parent);

    QLabel* MessageLabel() const { return m_pMessage; }
    QPushButton* RetryButton() const { return m_pRetry; }
    QPushButton* IgnoreButton() const { return m_pIgnore; }
    QPushButton* IgnoreAllButton() const { return m_pIgnoreAll; }
    QPushButton* QuitButton() const { return m_pQuit; }

  protected:
    void ShowState() override;

  private:
    DDownloadErrorHandlingOption& m_dialog;
    QLabel* m_pMessage;
    QPushButton* m_pRetry;
    QPushButton* m_pIgnore;
    QPushButton* m_pIgnoreAll;
    QPushButton* m_pQuit;
};

}  // namespace vx
