/*
 * Draws a banner widget: a picture at the top left, a black frame along its outline, and up to two
 * text lines over it. When extending is on, FitPicture asks HeaderPicture for a wider picture
 * whenever the width changes, and paintEvent stretches the picture's last column and row over the
 * rest of the widget. TextLines lays out the text: a lone caption that is too wide for the light
 * part of the picture is split at a space onto the detail line. Each line then shrinks its font
 * and, as a last resort, is elided to fit.
 */
#include "controls/component_install_header.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "controls/dialog_units.h"
#include "controls/header_pictures.h"

namespace vx {

hvComponentInstallHeader::hvComponentInstallHeader(const QString& caption, const QString& detail,
                                                   int bitmapId, QWidget* parent)
    : QWidget(parent),
      m_strCaption(caption),
      m_strDetail(detail),
      m_bitmap(HeaderPicture(bitmapId)),
      m_font(DialogFont()),
      m_nBitmapId(bitmapId),
      m_nNaturalWidth(m_bitmap.width()) {
    // The system font's description with the height set to 10 and bold.
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Bold);
}

void hvComponentInstallHeader::Create(QWidget* parent, int controlId) {
    setParent(parent);
    m_nControlId = controlId;
    setObjectName(QString("control%1").arg(controlId));
    // QRect built from two points includes both corners, so this starting rectangle is 190 by 90
    // pixels.
    setGeometry(QRect(QPoint(10, 10), QPoint(199, 99)));
    show();
}

void hvComponentInstallHeader::SetExtendPicture(bool extend) {
    m_bExtend = extend;
    FitPicture();
}

void hvComponentInstallHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitPicture();
}

void hvComponentInstallHeader::FitPicture() {
    // The designed banner leaves 5 pixels of the page right of its picture.
    constexpr int kDesignedMargin = 5;
    if (!m_bExtend || m_bitmap.isNull()) {
        return;
    }
    // The picture never becomes narrower than its natural width. Example: with a natural width of
    // 180 and a widget 300 wide, wanted is 295, which leaves the 5-pixel margin.
    const int wanted = std::max(m_nNaturalWidth, width() - kDesignedMargin);
    // A new picture is built only when the width differs, so the repeated calls from paintEvent
    // and resizeEvent cost nothing once the picture fits.
    if (wanted != m_bitmap.width()) {
        m_bitmap = HeaderPicture(m_nBitmapId, wanted);
        update();
    }
}

void hvComponentInstallHeader::SetTexts(const QString& caption, const QString& detail) {
    if (caption != m_strCaption || detail != m_strDetail) {
        m_strCaption = caption;
        m_strDetail = detail;
        update();
    }
}

namespace {

constexpr int kTextLeft = 20;
constexpr int kCaptionTop = 15;
constexpr int kDetailTop = 35;
constexpr int kSmallestPixelSize = 8;

// The longest head of text, cut at a space, that fits into room; empty when
// not even the first word fits.
QString HeadThatFits(const QString& text, const QFontMetrics& metrics, int room) {
    QString best;
    // The condition space > 0 skips a leading space, and each head is trimmed before it is
    // measured; the loop stops at the first head that is too wide.
    for (qsizetype space = text.indexOf(' '); space > 0; space = text.indexOf(' ', space + 1)) {
        const QString head = text.left(space).trimmed();
        if (metrics.horizontalAdvance(head) > room) {
            break;
        }
        best = head;
    }
    return best;
}

}  // namespace

int hvComponentInstallHeader::TextRight(int top, int height) const {
    int right = width() - 1;
    if (!m_bitmap.isNull()) {
        // Over the picture the text keeps to its light part; on either
        // row of the line the band leans further left at the bottom.
        const int light = PictureTextRight(m_nBitmapId, m_bitmap.width(), top + height);
        // A negative result means the picture gives no light edge for that band, so the widget's
        // own right edge stays the limit.
        if (light >= 0) {
            right = std::min(right, light);
        }
    }
    return right;
}

std::vector<hvComponentInstallHeader::TextLine> hvComponentInstallHeader::TextLines() const {
    QStringList texts{m_strCaption, m_strDetail};
    const int lineHeight = QFontMetrics(m_font).height();
    const int tops[] = {kCaptionTop, kDetailTop};
    if (m_strDetail.isEmpty() && !m_strCaption.isEmpty()) {
        const int room = TextRight(kCaptionTop, lineHeight) - kTextLeft + 1;
        const QFontMetrics metrics(m_font);
        if (metrics.horizontalAdvance(m_strCaption) > room) {
            const QString head = HeadThatFits(m_strCaption, metrics, room);
            if (!head.isEmpty()) {
                // The rest of the caption after the head becomes the second line, drawn at
                // kDetailTop.
                texts = {head, m_strCaption.mid(head.size()).trimmed()};
            }
        }
    }
    std::vector<TextLine> lines;
    for (int i = 0; i < 2; ++i) {
        if (texts[i].isEmpty()) {
            continue;
        }
        QFont font = m_font;
        // room counts the pixels from kTextLeft through right inclusive, hence the + 1. Example:
        // with right at 199, room is 180.
        const int room = TextRight(tops[i], lineHeight) - kTextLeft + 1;
        QString text = texts[i];
        // Smaller sizes first, then what is left is elided.
        while (QFontMetrics(font).horizontalAdvance(text) > room &&
               font.pixelSize() > kSmallestPixelSize) {
            font.setPixelSize(font.pixelSize() - 1);
        }
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(text) > room) {
            // std::max keeps a negative room from reaching elidedText when the light edge lies
            // left of kTextLeft.
            text = metrics.elidedText(text, Qt::ElideRight, std::max(0, room));
        }
        const int textWidth = metrics.horizontalAdvance(text);
        lines.push_back({text, font, QRect(kTextLeft, tops[i], textWidth, lineHeight)});
    }
    return lines;
}

void hvComponentInstallHeader::paintEvent(QPaintEvent*) {
    FitPicture();
    QPainter p(this);
    const int width = m_bitmap.width();
    const int height = m_bitmap.height();
    p.drawPixmap(0, 0, m_bitmap);
    if (m_bExtend && !m_bitmap.isNull()) {
        // right and below leave a one-pixel gap after the picture; the frame's right and bottom
        // lines are drawn in that gap.
        const int right = this->width() - width - 1;
        const int below = this->height() - height - 1;
        if (right > 0) {
            p.drawPixmap(QRect(width + 1, 0, right, height), m_bitmap,
                         QRect(width - 1, 0, 1, height));
        }
        if (below > 0) {
            p.drawPixmap(QRect(0, height + 1, width, below), m_bitmap,
                         QRect(0, height - 1, width, 1));
        }
        if (right > 0 && below > 0) {
            // The corner area beyond both stretched bands takes the colour of the picture's
            // bottom-right pixel.
            p.fillRect(QRect(width + 1, height + 1, right, below),
                       m_bitmap.toImage().pixelColor(width - 1, height - 1));
        }
    }

    // The frame along the picture's outline; its right and bottom lines lie
    // one pixel outside the picture.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, 0, 0, height);
    p.drawLine(0, height, width, height);
    p.drawLine(width, height, width, 0);
    p.drawLine(width, 0, 0, 0);

    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    for (const TextLine& line : TextLines()) {
        p.setFont(line.font);
        // The rectangle is 2 pixels wider than the measured text, and the opaque mode paints a
        // white box behind each line.
        p.drawText(line.rect.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignTop, line.text);
    }
}

}  // namespace vx
