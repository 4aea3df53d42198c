#include "controls/component_install_header.h"

#include <QPainter>

#include "controls/dialog_units.h"
#include "controls/header_pictures.h"

namespace vx {

hvComponentInstallHeader::hvComponentInstallHeader(const QString& caption, const QString& detail,
                                                   int bitmapId, QWidget* parent)
    : QWidget(parent),
      m_strCaption(caption),
      m_strDetail(detail),
      m_bitmap(HeaderPicture(bitmapId)),
      m_font(DialogFont()) {
    // The system font's description with the height set to 10 and bold.
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Bold);
}

void hvComponentInstallHeader::Create(QWidget* parent, int controlId) {
    setParent(parent);
    m_nControlId = controlId;
    setObjectName(QString("control%1").arg(controlId));
    setGeometry(QRect(QPoint(10, 10), QPoint(199, 99)));
    show();
}

void hvComponentInstallHeader::SetTexts(const QString& caption, const QString& detail) {
    if (caption != m_strCaption || detail != m_strDetail) {
        m_strCaption = caption;
        m_strDetail = detail;
        update();
    }
}

void hvComponentInstallHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int width = m_bitmap.width();
    const int height = m_bitmap.height();
    p.drawPixmap(0, 0, m_bitmap);
    if (m_bExtend && !m_bitmap.isNull()) {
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

    p.setFont(m_font);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    const int lineHeight = QFontMetrics(m_font).height();
    if (!m_strCaption.isEmpty()) {
        p.drawText(QRect(20, 15, this->width(), lineHeight), Qt::AlignLeft | Qt::AlignTop,
                   m_strCaption);
    }
    if (!m_strDetail.isEmpty()) {
        p.drawText(QRect(20, 35, this->width(), lineHeight), Qt::AlignLeft | Qt::AlignTop,
                   m_strDetail);
    }
}

}  // namespace vx
