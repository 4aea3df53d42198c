#pragma once
// The Qt window of a dialog whose logic lives in the core: it shows the
// logic's state on Refresh, runs the logic's timers, forwards the abort
// request (Esc, the close box, the window's Cancel/Abort button) to the
// logic's OnCancel, and ends when the logic ends the dialog.
#include <QDialog>
#include <map>

#include "ui/dialog_window.h"

class QTimer;

namespace vx {

class ModalDialogWindow : public QDialog, public ui::DialogWindow {
    Q_OBJECT
  public:
    ModalDialogWindow(ui::ModalDialog& logic, QWidget* parent);
    ~ModalDialogWindow() override;

    // Attaches the window, runs the logic's OnInitDialog and the modal loop
    // (none when the logic ended the dialog already), detaches; the modal
    // result.
    int Run();

    void Refresh() override;
    void SetTimer(int id, unsigned periodMs) override;
    void KillTimer(int id) override;
    void EndDialog(int result) override;

    // The abort request.
    void reject() override;

  protected:
    // Shows the logic's state in the controls.
    virtual void ShowState() = 0;
    void closeEvent(QCloseEvent* event) override;

  private:
    ui::ModalDialog& m_logic;
    std::map<int, QTimer*> m_timers;
};

}  // namespace vx
