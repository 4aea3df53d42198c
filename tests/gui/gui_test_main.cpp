// main of the widget tests: the Qt application (offscreen under ctest) with
// the wizard's style, then the tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/app_style.h"

int main(int argc, char** argv) {
    // Widget tests never need a display (test discovery runs without ctest's
    // environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    vx::ApplyAppStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
