#pragma once
// A titled group box holding component rows (name, status, progress) and
// their buttons in a grid whose columns line up across the groups of a page:
//
//   | lead | name ........ | status .... | progress .. | button 0 | button 1 |
//
// The lead column is empty unless a row brings a widget of its own (the SDK
// check box of the core components page).
#include <QGroupBox>

class QGridLayout;
class QPushButton;

namespace vx {

struct ComponentRow;

class ComponentGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit ComponentGroup(const QString& title, QWidget* parent = nullptr);

    // Adds the next row; creates the row's three labels. Returns its index
    // within the group.
    int AddRow(ComponentRow* row, QWidget* lead = nullptr);
    // A button in button column 0 or 1 beside one row.
    QPushButton* AddRowButton(int rowIndex, int buttonColumn, const QString& text);
    // A button in button column 0 or 1 that stands for all rows added so far.
    QPushButton* AddGroupButton(int buttonColumn, const QString& text);
    // Adds a widget spanning the text columns of a new row (labels that are
    // not component rows, such as the build line of the modules page).
    int AddWideRow(QWidget* widget);

    // Keeps the lead column this wide even when no row of the group uses it,
    // so the name columns of neighbouring groups stay aligned.
    void ReserveLeadColumn(int width);

    int rowCount() const { return rows_; }

  private:
    QGridLayout* grid_;
    int rows_ = 0;
};

// A push button of the templates' standard size.
QPushButton* MakeButton(const QString& text, QWidget* parent, int width);

}  // namespace vx
