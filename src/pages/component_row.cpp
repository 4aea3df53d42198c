/*
 * Copies a row's three strings onto its labels, skipping labels not yet made.
 */
#include "pages/component_row.h"

#include <QLabel>

namespace vx {

namespace {

void SetText(QLabel* label, const std::string& text) {
    if (label == nullptr) {
        return;
    }
    const QString value = QString::fromStdString(text);
    // Text already shown is left as it is, so unchanged labels are not reset.
    if (label->text() != value) {
        label->setText(value);
    }
}

}  // namespace

void ComponentRow::Show() const {
    SetText(nameLabel, name);
    SetText(statusLabel, status);
    SetText(progressLabel, progress);
}

}  // namespace vx
