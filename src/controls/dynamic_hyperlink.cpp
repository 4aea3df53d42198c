/*
 * Implements a label that behaves as a link. The constructor sets plain text, the palette's link
 * colour, the hand cursor, tab focus and zero margins, so the control's size is its text's.
 * CreateLink sets the target, the underlined font, the alignment and the geometry, then fits the
 * control to its text with SizeToText. A left press followed by a left release inside the control
 * runs Click, as do Return, Enter and Space. Click calls the overridable OnClicked and then emits
 * clicked.
 */
#include "controls/dynamic_hyperlink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include "app/property_page_base.h"
#include "components/installer_config.h"
#include "content/open_link.h"
#include "startup/installer_app.h"

namespace vx {

QColor HotTextColour() {
    return QApplication::palette().color(QPalette::Link);
}

DDynamicHyperlink::DDynamicHyperlink(QWidget* parent)
    : QLabel(parent), m_textColour(HotTextColour()), m_strTarget(kDefaultMainServer) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_textColour);
    setPalette(p);
}

bool DDynamicHyperlink::CreateLink(const QString& text, unsigned style, const QRect& rect,
                                   QWidget* parent, const std::string& target, QFont& font,
                                   int id) {
    m_strTarget = target;
    font.setUnderline(true);
    m_font = font;
    m_nStyle = style;
    m_nId = id;
    // setParent runs only when the parent actually changes; a null parent keeps the current one.
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setFont(m_font);
    setText(text);
    Qt::Alignment alignment = Qt::AlignLeft;
    // Centre wins over right when both bits are set, and neither bit means left.
    if ((style & kSsCenter) != 0) {
        alignment = Qt::AlignHCenter;
    } else if ((style & kSsRight) != 0) {
        alignment = Qt::AlignRight;
    }
    setAlignment(alignment | ((style & kSsCenterImage) != 0 ? Qt::AlignVCenter : Qt::AlignTop));
    setGeometry(rect);
    SizeToText();
    show();
    return true;
}

void DDynamicHyperlink::SizeToText() {
    const QRect g = geometry();
    int left = g.x();
    int top = g.y();
    int right = g.x() + g.width();
    int bottom = g.y() + g.height();
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    // Both sizes include the contents margins, which the constructor sets to zero.
    const int height = metrics.height() + m.top() + m.bottom();
    const int width = metrics.horizontalAdvance(text()) + m.left() + m.right();
    if ((m_nStyle & kSsCenterImage) != 0) {
        // For example, a box 30 high with text 16 high gives half = (16 - 30) / 2 = -7, so top
        // moves down 7 and bottom up 7, leaving 16 with the centre kept. With an odd difference,
        // integer division truncates and the result misses the text's size by one pixel.
        const int half = (height - (bottom - top)) / 2;
        top -= half;
        bottom += half;
    } else {
        bottom = top + height;
    }
    if ((m_nStyle & kSsCenter) != 0) {
        const int half = (width - (right - left)) / 2;
        left -= half;
        right += half;
    } else if ((m_nStyle & kSsRight) != 0) {
        // Right alignment keeps the right edge and moves the left one, so the text stays flush
        // against the same point.
        left = right - width;
    } else {
        right = left + width;
    }
    setGeometry(left, top, right - left, bottom - top);
}

void DDynamicHyperlink::OnClicked() {
    // Without an application object, the application path is passed as an empty string.
    const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    content::ClickLink(ovDPropertyPageBase::Host(), app != nullptr ? app->m_strAppPath : "",
                       m_strTarget, text().toStdString());
}

void DDynamicHyperlink::Click() {
    OnClicked();
    emit clicked();
}

void DDynamicHyperlink::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The press only arms the click; the action waits for the release.
        m_bPressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void DDynamicHyperlink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bPressed) {
        m_bPressed = false;
        event->accept();
        // A release outside the control clears the armed state without clicking, so dragging off
        // cancels the click.
        if (rect().contains(event->position().toPoint())) {
            Click();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void DDynamicHyperlink::keyPressEvent(QKeyEvent* event) {
    // These keys click at once on the press, with no matching release needed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        event->accept();
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

}  // namespace vx
