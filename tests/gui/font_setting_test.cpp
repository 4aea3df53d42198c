// The fonts each run of the text-rendering tests sees: only DejaVu in the
// DejaVu-only run, the designed family where the setup installed it; and
// the dialog units that follow from them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include "controls/dialog_units.h"
#include "font_setting.h"

namespace vx {
namespace {

constexpr const char* kDesignedFontFile = "/usr/share/wine/fonts/tahoma.ttf";

TEST(FontSetting, TheDialogFontIsTheOneTheSettingOffers) {
    const QString family = QFontInfo(DialogFont()).family();
    if (test::FontSettingName() == "dejavu") {
        // Besides the toolkit's generic names, only DejaVu families.
        const QStringList generic{"Monospace", "Sans Serif", "Serif"};
        for (const QString& name : QFontDatabase::families()) {
            EXPECT_TRUE(name.startsWith("DejaVu") || generic.contains(name)) << name.toStdString();
        }
        EXPECT_EQ(family, "DejaVu Sans");
        // DejaVu Sans 8 at 96 dots per inch: 353 pixels for the 52 letters.
        EXPECT_EQ(DialogBaseUnits(), QSize(7, 13));
        return;
    }
    if (!QFile::exists(kDesignedFontFile)) {
        GTEST_SKIP() << kDesignedFontFile << " is missing: run scripts/setup";
    }
    EXPECT_EQ(family, "Tahoma");
    EXPECT_EQ(DialogBaseUnits(), QSize(6, 13));
    // The designed template sizes.
    EXPECT_EQ(DluSize(500, 300), QSize(750, 488));
}

}  // namespace
}  // namespace vx
