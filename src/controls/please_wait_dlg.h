#pragma once
// The modeless notice "Finishing the installation.\nPlease wait..." (template
// 153, 140 by 41 dialog units), centred, shown while a long step runs on the
// UI thread.
#include <QDialog>

class QLabel;

namespace vx {

class DPleaseWaitDlg : public QDialog {
    Q_OBJECT
  public:
    explicit DPleaseWaitDlg(QWidget* parent = nullptr);

    // Shows the notice centred and paints it at once (the UI thread is busy
    // afterwards).
    void ShowNow();

    QLabel* TextLabel() const { return m_pText; }

  private:
    QLabel* m_pText;
};

}  // namespace vx
