#include "controls/header_pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace vx {

namespace {

// The product colours.
const QColor kNavy(0x0b, 0x25, 0x45);
const QColor kBlue(0x13, 0x4a, 0x8e);
const QColor kTeal(0x1f, 0xa2, 0xc9);
const QColor kMist(0xee, 0xf4, 0xf9);

// A camera aperture: a ring with six blades around an open centre.
void DrawAperture(QPainter& p, QPointF centre, double radius, QColor colour, double opacity) {
    p.save();
    p.setOpacity(opacity);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, std::max(1.0, radius / 14.0)));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(colour, std::max(1.0, radius / 28.0)));
    p.drawEllipse(centre, radius * 0.82, radius * 0.82);
    const double inner = radius * 0.34;
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3.0;
        const QPointF from(centre.x() + inner * std::cos(a), centre.y() + inner * std::sin(a));
        const double b = a + std::numbers::pi / 2.4;
        const QPointF to(centre.x() + radius * 0.82 * std::cos(b),
                         centre.y() + radius * 0.82 * std::sin(b));
        p.drawLine(from, to);
    }
    p.restore();
}

// A regular grid of small squares, the sensor's pixels, fading to the left.
void DrawSensorGrid(QPainter& p, const QRectF& area, double step, QColor colour) {
    p.save();
    p.setPen(Qt::NoPen);
    for (double x = area.left(); x < area.right(); x += step) {
        const double fade = (x - area.left()) / area.width();
        for (double y = area.top(); y < area.bottom(); y += step) {
            p.setOpacity(0.05 + 0.18 * fade);
            p.fillRect(QRectF(x, y, step * 0.45, step * 0.45), colour);
        }
    }
    p.restore();
}

// Where the blue band of a banner of that width begins on its top row, and
// how far its edge leans to the left per row.
double BannerSplit(int width) {
    return width * 0.58;
}
constexpr double kBannerLean = 0.55;

QFont WordmarkFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"Tahoma", "Segoe UI", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    return font;
}

// A wide banner: light on the left where the captions stand, the product's
// blue on the right with the aperture and the word mark.
QImage Banner(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient light(0, 0, 0, height);
    light.setColorAt(0, Qt::white);
    light.setColorAt(1, kMist);
    p.fillRect(image.rect(), light);

    const double split = BannerSplit(width);
    QPainterPath band;
    band.moveTo(split, 0);
    band.lineTo(width, 0);
    band.lineTo(width, height);
    band.lineTo(split - height * kBannerLean, height);
    band.closeSubpath();
    QLinearGradient blue(split - height * 0.5, 0, width, 0);
    blue.setColorAt(0, kBlue);
    blue.setColorAt(1, kNavy);
    p.fillPath(band, blue);

    // A thin teal edge along the band.
    p.setPen(QPen(kTeal, 3));
    p.drawLine(QPointF(split - 2, 0), QPointF(split - height * kBannerLean - 2, height));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(split + 4, 0), QPointF(split - height * kBannerLean + 4, height));

    // The last columns stay plain: a banner wider than its picture continues
    // them.
    QPainterPath inner;
    inner.addRect(QRectF(0, 0, width - 10, height));
    p.setClipPath(band.intersected(inner));
    DrawSensorGrid(p, QRectF(split - height, 4, width - split + height, height - 8), 7, Qt::white);
    DrawAperture(p, QPointF(width - 58, height / 2.0), height * 0.62, kTeal, 0.55);
    p.setClipping(false);

    p.setPen(Qt::white);
    p.setFont(WordmarkFont(15, true));
    const QRectF mark(split + 20, 0, width - split - 110, height);
    p.drawText(mark, Qt::AlignRight | Qt::AlignVCenter, "VANTORIX");
    p.setPen(QColor(0xbf, 0xe6, 0xf2));
    p.setFont(WordmarkFont(9, false));
    p.drawText(mark.adjusted(0, 30, 0, 0), Qt::AlignRight | Qt::AlignVCenter, "GLIMROX SDK");
    p.end();
    return image;
}

// The tall side picture: the product's blue, an aperture cut by the edge,
// the sensor grid, and the word mark at the foot.
QImage Side(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient blue(0, 0, 0, height);
    blue.setColorAt(0, kNavy);
    blue.setColorAt(0.65, kBlue);
    blue.setColorAt(1, QColor(0x17, 0x6f, 0xb0));
    p.fillRect(image.rect(), blue);

    QRadialGradient glow(QPointF(width * 0.85, height * 0.28), width * 0.9);
    glow.setColorAt(0, QColor(0x1f, 0xa2, 0xc9, 110));
    glow.setColorAt(1, QColor(0x1f, 0xa2, 0xc9, 0));
    p.fillRect(image.rect(), glow);

    DrawAperture(p, QPointF(width * 0.88, height * 0.28), width * 0.78, Qt::white, 0.22);
    DrawAperture(p, QPointF(width * 0.88, height * 0.28), width * 0.36, kTeal, 0.55);

    p.save();
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 14; ++col) {
            p.setOpacity(0.04 + 0.012 * (row + col));
            p.fillRect(QRectF(10 + col * 11, height * 0.55 + row * 11, 5, 5), Qt::white);
        }
    }
    p.restore();

    p.setPen(QPen(kTeal, 3));
    p.drawLine(QPointF(16, height - 78), QPointF(58, height - 78));
    p.setPen(Qt::white);
    p.setFont(WordmarkFont(17, true));
    p.drawText(QRectF(16, height - 72, width - 20, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "VANTORIX");
    p.setPen(QColor(0xbf, 0xe6, 0xf2));
    p.setFont(WordmarkFont(10, false));
    p.drawText(QRectF(16, height - 48, width - 20, 16), Qt::AlignLeft | Qt::AlignVCenter,
               "Glimrox SDK 9.3");
    p.setFont(WordmarkFont(9, false));
    p.drawText(QRectF(16, height - 32, width - 20, 16), Qt::AlignLeft | Qt::AlignVCenter,
               "System Management");
    p.end();
    return image;
}

}  // namespace

QPixmap ApplicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient blue(0, 0, size, size);
    blue.setColorAt(0, kBlue);
    blue.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRoundedRect(square, size * 0.18, size * 0.18);
    DrawAperture(p, QPointF(size / 2.0, size / 2.0), size * 0.36, Qt::white, 0.95);
    p.end();
    return QPixmap::fromImage(image);
}

int PictureTextRight(int bitmapId, int pictureWidth, int y) {
    if (bitmapId != kBitmapPageBanner && bitmapId != kBitmapDialogBanner) {
        return -1;
    }
    // Left of the teal edge (3 pixels wide, 2 left of the band) with a
    // margin of 6 pixels.
    const double edge = BannerSplit(pictureWidth) - 2 - 1.5 - std::max(0, y) * kBannerLean;
    return std::max(0, static_cast<int>(std::floor(edge)) - 6);
}

QPixmap HeaderPicture(int bitmapId) {
    return HeaderPicture(bitmapId, 0);
}

QPixmap HeaderPicture(int bitmapId, int width) {
    switch (bitmapId) {
        case kBitmapPageBanner:
            return QPixmap::fromImage(Banner(std::max(745, width), 70));
        case kBitmapPageSide:
            return QPixmap::fromImage(Side(std::max(165, width), 415));
        case kBitmapDialogBanner:
            return QPixmap::fromImage(Banner(std::max(500, width), 70));
        default:
            return {};
    }
}

}  // namespace vx
