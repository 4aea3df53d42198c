// The banner control: the pictures' sizes, the picture at its natural size
// with its frame, and the bold texts at their places; the please-wait notice.
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "controls/component_install_header.h"
#include "controls/dialog_units.h"
#include "controls/header_pictures.h"
#include "controls/please_wait_dlg.h"
#include "gui_fixture.h"

namespace vx {
namespace {

using Header = test::GuiFixture;

QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool HasDarkPixel(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 60) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(Header, PicturesHaveTheirSizes) {
    const struct {
        int id;
        QSize size;
    } cases[] = {{129, {745, 70}}, {134, {165, 415}}, {138, {500, 70}}};
    for (const auto& c : cases) {
        EXPECT_EQ(HeaderPicture(c.id).size(), c.size) << c.id;
    }
    EXPECT_TRUE(HeaderPicture(1).isNull());
}

TEST_F(Header, PictureIsFramedAndDrawnAtItsNaturalSize) {
    QWidget parent;
    hvComponentInstallHeader header("", "", kBitmapPageSide);
    header.Create(&parent, hvComponentInstallHeader::kIdSidePicture);
    EXPECT_EQ(header.geometry(), QRect(10, 10, 190, 90));
    header.setGeometry(0, 0, 200, 450);
    const QImage image = Render(header);
    const QImage picture = HeaderPicture(kBitmapPageSide).toImage();

    // Frame: left and top edges over the picture, right and bottom one
    // pixel outside it.
    for (const QPoint p : {QPoint(0, 0), QPoint(0, 200), QPoint(80, 0), QPoint(165, 100),
                           QPoint(80, 415), QPoint(165, 415)}) {
        EXPECT_EQ(image.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    }
    // Inside: the picture unchanged; no text over it.
    for (const QPoint p : {QPoint(1, 1), QPoint(20, 15), QPoint(100, 300), QPoint(164, 414)}) {
        EXPECT_EQ(image.pixel(p), picture.pixel(p)) << p.x() << "," << p.y();
    }
    // Outside the picture the control leaves the background alone.
    EXPECT_NE(image.pixel(180, 100), qRgb(0, 0, 0));
}

TEST_F(Header, CaptionAndDetailAreBoldBlackOnWhiteAtTheirPlaces) {
    hvComponentInstallHeader header("Downloading component 2 of 3", "Python 2.6.6",
                                    kBitmapDialogBanner);
    header.resize(501, 100);
    const QImage image = Render(header);
    // Each text line: dark glyph pixels on a white box that starts at x 20.
    EXPECT_TRUE(HasDarkPixel(image, QRect(20, 15, 150, 14)));
    EXPECT_TRUE(HasDarkPixel(image, QRect(20, 35, 60, 14)));
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 35), qRgb(255, 255, 255));

    hvComponentInstallHeader empty("", "", kBitmapDialogBanner);
    empty.resize(501, 100);
    const QImage plain = Render(empty);
    const QImage picture = HeaderPicture(kBitmapDialogBanner).toImage();
    EXPECT_EQ(plain.pixel(30, 20), picture.pixel(30, 20));
    EXPECT_EQ(plain.pixel(30, 40), picture.pixel(30, 40));
}

// Long texts stay on the light part of the picture, whatever the font: a
// caption alone wraps onto the second line, a line that still does not fit
// is set smaller; nothing is drawn over the artwork.
TEST_F(Header, LongTextsStayOffTheArtwork) {
    const QString welcome = "Welcome to Vantorix Glimrox 9.3.0.526 SDK System Management";
    const struct {
        QString caption;
        QString detail;
        int bitmap;
        int width;
        QString shown;  // the lines joined by a space
    } cases[] = {
        {welcome, "", kBitmapPageBanner, 750, welcome},
        {"Core Component Installation", "", kBitmapPageBanner, 750, "Core Component Installation"},
        {"Downloading component 2 of 3", "Vantorix Watchdog - Vivacor 2.0.0.5", kBitmapDialogBanner,
         501, "Downloading component 2 of 3 Vantorix Watchdog - Vivacor 2.0.0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        hvComponentInstallHeader header(c.caption, c.detail, c.bitmap);
        header.resize(c.width, 70);
        const auto lines = header.TextLines();
        ASSERT_FALSE(lines.empty());
        QStringList texts;
        for (const auto& line : lines) {
            texts << line.text;
            EXPECT_LE(line.rect.right(),
                      PictureTextRight(c.bitmap, header.Picture().width(), line.rect.bottom()))
                << line.text.toStdString();
            EXPECT_EQ(QFontMetrics(line.font).horizontalAdvance(line.text), line.rect.width());
            EXPECT_GE(line.font.pixelSize(), 8);
        }
        EXPECT_EQ(texts.join(' '), c.shown);
        if (lines.size() == 2) {
            EXPECT_LT(lines[0].rect.bottom(), lines[1].rect.top());
        }

        // The pixels right of the text room are the picture's.
        const QImage image = Render(header);
        const QImage picture = HeaderPicture(c.bitmap).toImage();
        int changed = 0;
        for (int y = 15; y < 55; ++y) {
            for (int x = PictureTextRight(c.bitmap, picture.width(), y) + 3;
                 x < picture.width() - 1; ++x) {
                changed += image.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(changed, 0);
    }
}

// A page banner wider than its picture gets the picture drawn for its
// width (5 pixels left of the page's edge, as designed), not stretched.
TEST_F(Header, ExtendedBannerIsDrawnForItsWidth) {
    hvComponentInstallHeader header("Core Component Installation", "", kBitmapPageBanner);
    header.SetExtendPicture(true);
    header.show();  // a visible control gets its resize events at once
    const struct {
        int width;
        int picture;
    } cases[] = {{750, 745}, {600, 745}, {880, 875}, {1000, 995}};
    for (const auto& c : cases) {
        header.resize(c.width, 70);
        EXPECT_EQ(header.Picture().size(), QSize(c.picture, 70)) << c.width;
    }
    // The frame's right edge lies at the picture's width; the word mark
    // moved with the right end instead of being cut.
    const QImage image = Render(header);
    EXPECT_EQ(image.pixel(995, 30), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(995 - 1, 30), qRgb(0, 0, 0));
    const QImage wide = HeaderPicture(kBitmapPageBanner, 995).toImage();
    for (const QPoint p : {QPoint(700, 20), QPoint(900, 35), QPoint(980, 60)}) {
        EXPECT_EQ(image.pixel(p), wide.pixel(p)) << p.x() << "," << p.y();
    }
}

TEST_F(Header, PleaseWaitNoticeHasItsTemplate) {
    DPleaseWaitDlg notice;
    EXPECT_EQ(notice.windowTitle(), "Please wait...");
    EXPECT_EQ(notice.TextLabel()->text(), "Finishing the installation.\nPlease wait...");
    EXPECT_EQ(notice.size(), DluSize(140, 41));
    EXPECT_EQ(notice.TextLabel()->geometry(), DluRect(11, 10, 115, 20));
    notice.ShowNow();
    EXPECT_TRUE(notice.isVisible());
}

}  // namespace
}  // namespace vx
