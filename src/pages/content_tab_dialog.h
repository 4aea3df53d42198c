#pragma once
// The child dialog over a content tab's display area: the items of one
// category as rows of controls made at run time, and a message label. Each
// kind builds its own rows; the not-available dialog shows only its text.
#include <QFont>
#include <QWidget>
#include <string>

class QLabel;

namespace vx {

class DContentTabDialog : public QWidget {
    Q_OBJECT
  public:
    explicit DContentTabDialog(QWidget* parent = nullptr);

    // The tab's name in lower case; set before BuildRows.
    std::string m_strCategory;
    // The text of the dialog's label.
    std::string m_strMessage;

    // Reads the catalog and makes the rows of the category.
    virtual void BuildRows() {}
    // Brings the rows' states and texts up to date.
    virtual void UpdateRows() {}
    // A row button's click (WM_CONTENT_ACTION): always 1.
    virtual int OnContentAction(int row, int action);

    QLabel* MessageLabel() const { return m_pMessage; }
    // Moves m_strMessage into its label.
    void TransferMessage();

  protected:
    // A copy of the dialog's font for the controls it makes.
    QFont m_font;
    QLabel* m_pMessage = nullptr;
};

// The dialog shown in the single blank tab when the catalog list cannot be
// had.
class DTabNotAvailable : public DContentTabDialog {
    Q_OBJECT
  public:
    DTabNotAvailable(const char* text, QWidget* parent = nullptr);
};

}  // namespace vx
