/*
 * Sets up what each page test needs: one offscreen QApplication for the whole process, an
 * application object for a temporary folder, and a message responder that records every message
 * text and answers it from the test's table. The destructor detaches the responder before it
 * destroys the application object. The sheet is created only on its first use.
 */
#include "page_fixture.h"

#include <QApplication>

#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "app/qt_host.h"
#include "startup/installer_app.h"

namespace vx::test {

// The statics keep argc and argv alive as long as the application, which holds references to them.
// The platform variable must be set before construction, so it is set inside the one-time
// initializer.
QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "vx-page-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

PageFixture::PageFixture() {
    TestApplication();
    app_ = std::make_unique<CVantorixGlimroxSDKInstallerApp>(
        GuiHost(), appFolder_ / "VantorixGlimroxSDK_9_3_0_526_Installer_120825.exe");
    GuiHost().SetMessageResponder(
        [this](const std::string& text, const std::string&, ui::Buttons buttons) {
            messages_.push_back(text);
            // The first entry whose text part occurs in the message wins, in the order
            // AnswerMessage added them; unmatched messages get the host's default answer.
            for (const auto& [part, answer] : answers_) {
                if (text.find(part) != std::string::npos) {
                    return answer;
                }
            }
            return QtHost::DefaultAnswer(buttons);
        });
}

PageFixture::~PageFixture() {
    GuiHost().SetMessageResponder(nullptr);
    app_.reset();
}

void PageFixture::AnswerMessage(const std::string& textPart, int answer) {
    answers_.emplace_back(textPart, answer);
}

SheetFixture::~SheetFixture() {
    sheet_.reset();
}

ovDGlimroxSDKInstallerSheet& SheetFixture::Sheet() {
    if (!sheet_) {
        sheet_ = std::make_unique<ovDGlimroxSDKInstallerSheet>();
    }
    return *sheet_;
}

ovDPropertyPageBase* SheetFixture::PageBase(int index) {
    return Sheet().GetPage(index);
}

void SheetFixture::Activate(int index) {
    ASSERT_TRUE(Sheet().SetActivePage(index));
}

}  // namespace vx::test
