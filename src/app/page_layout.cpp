/*
 * Turns the fixed 500 by 300 dialog-unit page template into pixel rectangles and keeps the status
 * area anchored when a page is larger than the template. AddBottomText creates the separator and
 * the label under fixed object names. PlaceBottomText later finds them by those names among the
 * page's direct children, so both sides must keep the same names. Items in the status area move
 * down by the page's extra height, and the stretched ones also widen by its extra width.
 */
#include "app/page_layout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "controls/dialog_units.h"

namespace vx {

QRect PageBodyRect() {
    return DluRect(135, 59, 327, 187);
}
QRect PageSeparatorRect() {
    return DluRect(120, 252, 370, 1).adjusted(0, 0, 0, 1);
}
QRect PageBottomTextRect() {
    return DluRect(122, 258, 262, 24);
}
QRect PageCornerButtonRect(int row) {
    // Each row is 18 DLU lower, so row 0 starts at y 258 and row 1 at y 276.
    return DluRect(392, 258 + row * 18, 98, 14);
}

// Example: for a page 40 pixels taller and 60 pixels wider than the template, rect moves down 40
// pixels and, with stretch, its right edge moves 60 pixels further right. A page smaller than the
// template leaves rect where it is because of the max with 0.
QRect StatusAreaRect(const QRect& rect, const QSize& pageSize, bool stretch) {
    const QSize base = DluSize(500, 300);
    QRect moved = rect.translated(0, std::max(0, pageSize.height() - base.height()));
    if (stretch) {
        moved.setRight(moved.right() + std::max(0, pageSize.width() - base.width()));
    }
    return moved;
}

void PlaceBottomText(QWidget* page) {
    if (auto* line = page->findChild<QFrame*>("bottomSeparator", Qt::FindDirectChildrenOnly)) {
        line->setGeometry(StatusAreaRect(PageSeparatorRect(), page->size(), true));
    }
    if (auto* label = page->findChild<QLabel*>("control1007", Qt::FindDirectChildrenOnly)) {
        label->setGeometry(StatusAreaRect(PageBottomTextRect(), page->size(), true));
    }
}

void PlaceCornerButtonAndBottomText(QWidget* page, QPushButton* button, QLabel* bottom) {
    // The corner button moves down with the status area and right by the page's extra width, so it
    // keeps its place at the bottom right corner.
    const QRect corner = StatusAreaRect(PageCornerButtonRect(), page->size(), false)
                             .translated(std::max(0, page->width() - DluSize(500, 300).width()), 0);
    // The button is at least its designed width, or its caption width plus 16 pixels when that is
    // wider. Its right edge stays fixed, so extra width grows to the left.
    const int buttonWidth =
        std::max(corner.width(), button->fontMetrics().horizontalAdvance(button->text()) + 16);
    button->setGeometry(corner.right() + 1 - buttonWidth, corner.top(), buttonWidth,
                        std::max(corner.height(), button->sizeHint().height()));
    // PlaceBottomText first resets the label to its full stretched width. The clip below must come
    // after it, or the reset would undo the clip.
    PlaceBottomText(page);
    QRect text = bottom->geometry();
    // The text ends 4 DLU left of the button, or earlier if it was already narrower.
    text.setRight(std::min(text.right(), button->geometry().left() - DluToPixelsX(4)));
    bottom->setGeometry(text);
}

QLabel* AddBottomText(QWidget* page, const QString& text) {
    auto* line = new QFrame(page);
    line->setObjectName("bottomSeparator");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // These are the template positions; PlaceBottomText below then moves them for the page's
    // current size.
    line->setGeometry(PageSeparatorRect());
    auto* label = new QLabel(text, page);
    label->setObjectName("control1007");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(PageBottomTextRect());
    PlaceBottomText(page);
    // Children created after their parent is visible stay hidden until shown, so both are shown
    // explicitly.
    line->show();
    label->show();
    return label;
}

}  // namespace vx
