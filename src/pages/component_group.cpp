/*
 * Lays out a group box's component rows in a six-column grid: a lead column, three text columns
 * stretching 3:2:2, and two button columns. AddRow and AddWideRow share one row counter, and
 * buttons go beside one row by index or span every row added so far. The page then measures names
 * through NameColumnHint and gives every group common widths through SetColumnWidths. When the
 * groups get too wide, NameColumnRoom and WrapNames narrow the name column and let long names
 * wrap.
 */
#include "pages/component_group.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "pages/component_row.h"
#include "pages/page_metrics.h"

namespace vx {

namespace {

// Grid column indexes; button column 0 or 1 maps to kButton0 plus that number.
enum Column { kLead = 0, kName, kStatus, kProgress, kButton0, kButton1 };

QLabel* MakeRowLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // The columns are sized for the longest text; a label never widens them.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

// Auto-default off keeps a focused button from becoming the dialog's default. The width is the
// larger of the designed width and the caption's hint, e.g. 75 and 90 give 90.
QPushButton* MakeButton(const QString& text, QWidget* parent, int width) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    // The designed width, wider when the caption needs it.
    button->setFixedSize(std::max(width, button->sizeHint().width()), ButtonHeight());
    return button;
}

ComponentGroup::ComponentGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(DluToPixelsX(5), 0, DluToPixelsX(5), DluToPixelsY(2));
    grid_->setHorizontalSpacing(DluToPixelsX(3));
    grid_->setVerticalSpacing(DluToPixelsY(1) - 1);
    grid_->setColumnStretch(kName, 3);
    grid_->setColumnStretch(kStatus, 2);
    grid_->setColumnStretch(kProgress, 2);
}

int ComponentGroup::AddRow(ComponentRow* row, QWidget* lead) {
    // The index is taken before the counter grows; wide rows use the same counter, so indexes stay
    // unique.
    const int index = rows_++;
    row->nameLabel = MakeRowLabel(this);
    row->statusLabel = MakeRowLabel(this);
    row->progressLabel = MakeRowLabel(this);
    // A blank appears only when ReserveLeadColumn ran before this row; otherwise a row without a
    // lead leaves that cell empty.
    if (lead == nullptr && leadWidth_ > 0) {
        // An empty grid column gets no spacing; a blank of the reserved
        // width keeps this row's columns in line with the rows that have a
        // lead widget.
        lead = new QWidget(this);
        lead->setFixedWidth(leadWidth_);
    }
    if (lead != nullptr) {
        grid_->addWidget(lead, index, kLead, Qt::AlignVCenter);
    }
    grid_->addWidget(row->nameLabel, index, kName);
    grid_->addWidget(row->statusLabel, index, kStatus);
    grid_->addWidget(row->progressLabel, index, kProgress);
    row->Show();
    return index;
}

QPushButton* ComponentGroup::AddRowButton(int rowIndex, int buttonColumn, const QString& text) {
    QPushButton* button = MakeButton(text, this, ButtonWidth());
    grid_->addWidget(button, rowIndex, kButton0 + buttonColumn, Qt::AlignVCenter);
    return button;
}

QPushButton* ComponentGroup::AddGroupButton(int buttonColumn, const QString& text) {
    QPushButton* button = MakeButton(text, this, ButtonWidth());
    // The span covers rows 0 to rows_-1 at this moment (at least one), so rows added afterwards
    // fall outside it.
    grid_->addWidget(button, 0, kButton0 + buttonColumn, std::max(rows_, 1), 1, Qt::AlignVCenter);
    return button;
}

int ComponentGroup::AddWideRow(QWidget* widget) {
    const int index = rows_++;
    // Spans kName through kProgress, three columns. No labels are created for this row.
    grid_->addWidget(widget, index, kName, 1, kProgress - kName + 1);
    return index;
}

void ComponentGroup::ReserveLeadColumn(int width) {
    leadWidth_ = width;
    grid_->setColumnMinimumWidth(kLead, width);
}

int ComponentGroup::NameColumnHint() const {
    int width = 0;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        QLayoutItem* item = grid_->itemAtPosition(row, kName);
        auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        // A wide row's one item fills both the name and status cells, so comparing the items skips
        // it; only single-cell labels count.
        if (label != nullptr && grid_->itemAtPosition(row, kStatus) != item) {
            width = std::max(width, label->fontMetrics().horizontalAdvance(label->text()));
        }
    }
    return width;
}

void ComponentGroup::SetRowHeight(int height) {
    // Only counted rows get the minimum, wide rows included.
    for (int row = 0; row < rows_; ++row) {
        grid_->setRowMinimumHeight(row, height);
    }
}

int ComponentGroup::NameColumnRoom(int width) const {
    // How far the group's minimum width overshoots width is taken off the current name minimum,
    // e.g. minimum 520 against 480 leaves a 200 column at 160. A group that fits keeps its current
    // minimum, and the result never drops below 0.
    const int excess = std::max(0, minimumSizeHint().width() - width);
    return std::max(0, grid_->columnMinimumWidth(kName) - excess);
}

void ComponentGroup::WrapNames(int width) {
    grid_->setColumnMinimumWidth(kName, width);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        QLayoutItem* item = grid_->itemAtPosition(row, kName);
        auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (label != nullptr && grid_->itemAtPosition(row, kStatus) != item &&
            label->fontMetrics().horizontalAdvance(label->text()) > width) {
            // Height-for-width lets the layout give a wrapped label more lines and so grow its
            // row, while Ignored keeps it from widening the column again. Names that already fit
            // keep a single line.
            QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            label->setSizePolicy(policy);
            label->setWordWrap(true);
        }
    }
}

void ComponentGroup::SetColumnWidths(int name, int status, int progress) {
    // These are only minimums; the stretch factors from the constructor share out any extra width.
    grid_->setColumnMinimumWidth(kName, name);
    grid_->setColumnMinimumWidth(kStatus, status);
    grid_->setColumnMinimumWidth(kProgress, progress);
}

}  // namespace vx
