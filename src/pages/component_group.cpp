#include "pages/component_group.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "pages/component_row.h"
#include "pages/page_metrics.h"

namespace vx {

namespace {

enum Column { kLead = 0, kName, kStatus, kProgress, kButton0, kButton1 };

QLabel* MakeRowLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumHeight(kButtonHeight);
    return label;
}

}  // namespace

QPushButton* MakeButton(const QString& text, QWidget* parent, int width) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setFixedSize(width, kButtonHeight);
    return button;
}

ComponentGroup::ComponentGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(DluToPixelsX(7), DluToPixelsY(5), DluToPixelsX(7), DluToPixelsY(6));
    grid_->setHorizontalSpacing(DluToPixelsX(4));
    grid_->setVerticalSpacing(DluToPixelsY(3));
    grid_->setColumnMinimumWidth(kName, kNameColumnWidth);
    grid_->setColumnMinimumWidth(kStatus, kStatusColumnWidth);
    grid_->setColumnMinimumWidth(kProgress, kProgressColumnWidth);
    grid_->setColumnMinimumWidth(kButton0, kButtonWidth);
    grid_->setColumnMinimumWidth(kButton1, kButtonWidth);
    grid_->setColumnStretch(kName, 12);
    grid_->setColumnStretch(kStatus, 7);
    grid_->setColumnStretch(kProgress, 6);
    grid_->setColumnStretch(kButton0, 0);
    grid_->setColumnStretch(kButton1, 0);
}

int ComponentGroup::AddRow(ComponentRow* row, QWidget* lead) {
    const int index = rows_++;
    row->nameLabel = MakeRowLabel(this);
    row->statusLabel = MakeRowLabel(this);
    row->progressLabel = MakeRowLabel(this);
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
    QPushButton* button = MakeButton(text, this, kButtonWidth);
    grid_->addWidget(button, rowIndex, kButton0 + buttonColumn, Qt::AlignVCenter);
    return button;
}

QPushButton* ComponentGroup::AddGroupButton(int buttonColumn, const QString& text) {
    QPushButton* button = MakeButton(text, this, kButtonWidth);
    grid_->addWidget(button, 0, kButton0 + buttonColumn, std::max(rows_, 1), 1, Qt::AlignVCenter);
    return button;
}

int ComponentGroup::AddWideRow(QWidget* widget) {
    const int index = rows_++;
    grid_->addWidget(widget, index, kName, 1, kProgress - kName + 1);
    return index;
}

void ComponentGroup::ReserveLeadColumn(int width) {
    grid_->setColumnMinimumWidth(kLead, width);
}

}  // namespace vx
