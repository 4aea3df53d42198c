#pragma once
// A titled group box holding component rows (name, status, progress) and
// their buttons in a grid:
//
//   | lead | name ........ | status .... | progress .. | button 0 | button 1 |
//
// The lead column is empty unless a row brings a widget of its own (the SDK
// check box of the core components page). The page gives all its groups the
// same column widths, so the columns line up from group to group.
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
    // Adds a widget spanning the name, status and progress columns of a new
    // row (the build line of the modules page).
    int AddWideRow(QWidget* widget);

    // Keeps the lead column this wide even when no row of the group uses it;
    // call it before adding rows.
    void ReserveLeadColumn(int width);
    // The width the name column needs to show every name of the group.
    int NameColumnHint() const;
    // Every row at least this high (rows with and without buttons alike).
    void SetRowHeight(int height);
    // The minimum widths of the three text columns.
    void SetColumnWidths(int name, int status, int progress);
    // The widest name column with which the group is no wider than width.
    int NameColumnRoom(int width) const;
    // Narrows the name column to width; a name wider than that wraps onto
    // more lines and its row grows.
    void WrapNames(int width);

  private:
    QGridLayout* grid_;
    int rows_ = 0;
    int leadWidth_ = 0;
};

// A push button of the templates' standard size.
QPushButton* MakeButton(const QString& text, QWidget* parent, int width);

}  // namespace vx
