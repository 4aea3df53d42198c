/*
 * Draws a widget as a desktop would frame it. The canvas is a grey border one pixel wide around
 * the grabbed client area, topped by a 29-pixel white bar that holds the window title in the
 * 9-point application font and a drawn cross 22 pixels from the right. For example, a 400 by 300
 * client gives a 402 by 331 image, adding 2 in width and kBar + 1 = 31 in height.
 */
#include "framed_window.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace vx::test {

QImage FramedWindow(QWidget& window) {
    const QImage client = window.grab().toImage();
    constexpr int kBar = 30;
    QImage image(client.width() + 2, client.height() + kBar + 1, QImage::Format_RGB32);
    image.fill(QColor(0x60, 0x60, 0x60));
    QPainter p(&image);
    p.fillRect(QRect(1, 1, client.width(), kBar - 1), Qt::white);
    QFont font = QApplication::font();
    font.setPointSize(9);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(10, 1, client.width() - 60, kBar - 1), Qt::AlignVCenter | Qt::AlignLeft,
               window.windowTitle());
    p.setPen(QPen(Qt::black, 1));
    const QPoint c(client.width() - 22, kBar / 2);
    p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
    p.drawLine(c + QPoint(-5, 5), c + QPoint(5, -5));
    p.drawImage(1, kBar, client);
    return image;
}

}  // namespace vx::test
