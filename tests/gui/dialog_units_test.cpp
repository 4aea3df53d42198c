// Dialog units: the platform's rounding, the base units of a font, and the
// registration of the dialog font's files from a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include "controls/dialog_units.h"

namespace vx {
namespace {

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {50, 6, 4, 75},
        {135, 7, 4, 236},
        {1, 6, 4, 2},
        {1, 13, 8, 2},
        {3, 13, 8, 5},
        {-3, 6, 4, -5},
        {3, -6, 4, -5},
        {7, 1, 0, 0},
        {300, 13, 8, 488},
        {500, 7, 4, 875},
        {2000000, 3000, 4, 1500000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(DialogUnits, BaseUnitsFollowTheFontsLetters) {
    QFont dejavu("DejaVu Sans");
    dejavu.setPointSize(8);
    ASSERT_EQ(QFontInfo(dejavu).family(), "DejaVu Sans");
    EXPECT_EQ(FontBaseUnits(dejavu), QSize(7, 13));
    QFont large = dejavu;
    large.setPixelSize(22);
    const QSize units = FontBaseUnits(large);
    EXPECT_GE(units.width(), 13);
    EXPECT_GE(units.height(), 25);
    // The conversions use the dialog font's units.
    const QSize base = DialogBaseUnits();
    EXPECT_EQ(DluToPixelsX(40), MulDiv(40, base.width(), 4));
    EXPECT_EQ(DluToPixelsY(40), MulDiv(40, base.height(), 8));
    EXPECT_EQ(DluRect(4, 8, 40, 16),
              QRect(base.width(), base.height(), 10 * base.width(), 2 * base.height()));
}

TEST(DialogUnits, FontFilesAreRegisteredOnlyWhenTheyAreFonts) {
    EXPECT_TRUE(RegisterDialogFontFiles(QString()).isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(RegisterDialogFontFiles(folder.path()).isEmpty());
    // A file of that name that is no font, and a folder in place of the other.
    QFile fake(folder.filePath("tahoma.ttf"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QByteArray(4096, 'x'));
    fake.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("tahomabd.ttf"));
    EXPECT_TRUE(RegisterDialogFontFiles(folder.path()).isEmpty());
    // A real font file under the expected name is registered.
    QTemporaryDir real;
    ASSERT_TRUE(QFile::copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            real.filePath("tahoma.ttf")));
    EXPECT_EQ(RegisterDialogFontFiles(real.path()), QStringList{"DejaVu Sans"});
}

}  // namespace
}  // namespace vx
