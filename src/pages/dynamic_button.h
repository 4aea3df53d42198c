#pragma once
// DDynamicButton: a push button made at run time for one row of a content
// tab; a click tells its dialog the row and the action, synchronously.
#include <QPushButton>

namespace vx {

class DContentTabDialog;

class DDynamicButton : public QPushButton {
    Q_OBJECT
  public:
    DDynamicButton(const QString& text, QWidget* parent);

    DContentTabDialog* m_pNotifyWnd = nullptr;
    int m_nRow = -1;
    int m_nAction = -1;

  private:
    void OnClicked();
};

}  // namespace vx
