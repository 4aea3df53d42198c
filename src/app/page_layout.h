#pragma once
// The common arrangement of a wizard page's template area (500 by 300
// dialog units): the banner across the top and the side picture on the
// left, the page's controls in the body, a separator line and the bottom
// text (the status area) below it, and the lower-right corner buttons.
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace vx {

// The body right of the side picture and below the banner.
QRect PageBodyRect();
// The separator line above the status area.
QRect PageSeparatorRect();
// The bottom text (up to two lines).
QRect PageBottomTextRect();
// A button in the lower right corner; row 1 stands below row 0.
QRect PageCornerButtonRect(int row = 0);
// rect of the 500 by 300 template moved for a page of pageSize: what lies
// in the status area keeps its distance from the bottom, and a rectangle
// that spans the body grows with the width.
QRect StatusAreaRect(const QRect& rect, const QSize& pageSize, bool stretch);

// Creates the separator line and the bottom text label of page.
QLabel* AddBottomText(QWidget* page, const QString& text);
// Moves them for the page's current size (from its resizeEvent).
void PlaceBottomText(QWidget* page);

// The corner button of a content page at the page's bottom right, at least
// its designed width and as wide as its caption needs; then the bottom
// text, ending left of it.
void PlaceCornerButtonAndBottomText(QWidget* page, QPushButton* button, QLabel* bottom);

}  // namespace vx
