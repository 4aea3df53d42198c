// main of the widget tests: the Qt application (offscreen under ctest) with
// the wizard's style and the chosen fonts (font_setting.h), then the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "app/app_style.h"
#include "font_setting.h"

int main(int argc, char** argv) {
    // Widget tests never need a display (test discovery runs without ctest's
    // environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (!vx::test::ApplyFontSetting(argc, argv)) {
        std::fprintf(stderr, "cannot write the private font setting\n");
        return 1;
    }
    QApplication app(argc, argv);
    vx::ApplyAppStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
