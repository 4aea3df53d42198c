#include "app/page_layout.h"

#include <QFrame>
#include <QLabel>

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
    return DluRect(392, 258 + row * 18, 98, 14);
}

QLabel* AddBottomText(QWidget* page, const QString& text) {
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(PageSeparatorRect());
    auto* label = new QLabel(text, page);
    label->setObjectName("control1007");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(PageBottomTextRect());
    return label;
}

}  // namespace vx
