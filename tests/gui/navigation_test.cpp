// The sheet's navigation: the page order with titles and keys, Back and
// Next passing over skipped pages, "Home" and "Extensions", the caption of
// the active page, the wizard buttons and Help.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/help_window.h"
#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "components/component_names.h"
#include "components/product_codes.h"
#include "gui_fixture.h"
#include "platform/msi.h"

namespace vx {
namespace {

// Page whose skip answer is fixed when it is built and which counts its activations, so a test can
// tell whether navigation ever made it active. Its title and header are built from the key: key
// "Readme" gives the title "Title of Readme".
class TestPage : public ovDPropertyPageBase {
  public:
    TestPage(const std::string& key, bool skipped)
        : ovDPropertyPageBase("Title of " + key, "Header of " + key), skipped_(skipped) {
        // The base constructor takes only the title and header, so the key is written into the
        // inherited field afterwards; ShowPageByKey finds pages through this field.
        m_strPageKey = key;
    }
    bool IsPageSkipped() override { return skipped_; }
    int RefreshControls() override { return 1; }
    // Counts first and then delegates, so the base activation behaviour is kept; a count of zero
    // proves the sheet never activated this page, not even in passing.
    bool OnSetActive() override {
        ++activations;
        return ovDPropertyPageBase::OnSetActive();
    }
    bool skipped_;
    int activations = 0;
};

// Twelve keys as the wizard has them; the prerequisites page (3) can be
// skipped.
const char* const kKeys[] = {"Welcome",       "Readme",         "Resources",  "Prerequisites",
                             "Prerequisites", "CoreComponents", "Extensions", "Tutorials",
                             "Complete",      "Modules",        "Utilities",  "CameraDrivers"};

// Fixture that builds sheets of TestPage objects and keeps raw pointers to the pages, so a test
// can read a page's counters after navigating.
class Navigation : public test::GuiFixture {
  protected:
    // A sheet of test pages; skipped lists the indexes that are passed over.
    std::unique_ptr<ovDGlimroxSDKInstallerSheet> MakeSheet(std::set<int> skipped = {}) {
        // Cleared on each call, so pages_[i] is always page i of the newest sheet even when one
        // test calls MakeSheet twice.
        pages_.clear();
        // The sheet gets a callback that fills it with twelve TestPages in kKeys order instead of
        // its usual pages; the NextAndBack test checks this through the "Title of ..." window
        // titles.
        auto sheet =
            std::make_unique<ovDGlimroxSDKInstallerSheet>([&](ovDGlimroxSDKInstallerSheet& s) {
                for (int i = 0; i < 12; ++i) {
                    // A page skips when its index is in the set; MakeSheet({3}) makes only the
                    // fourth page, the first "Prerequisites", skip.
                    auto* page = new TestPage(kKeys[i], skipped.count(i) != 0);
                    pages_.push_back(page);
                    s.AddPage(page);
                }
            });
        // Shown before it is returned, so tests begin with page 0 active (asserted in the
        // NextAndBack test) and with the buttons laid out.
        sheet->show();
        return sheet;
    }
    std::vector<TestPage*> pages_;
};

// Uses the sheet's own pages, not TestPages. Pages 3 and 4 share the key "Prerequisites", which
// the first-match test depends on.
TEST_F(Navigation, TheWizardHasItsTwelvePagesInOrderWithTitlesAndKeys) {
    ovDGlimroxSDKInstallerSheet sheet;
    const struct {
        const char* title;
        const char* key;
    } expected[] = {
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Welcome to Vantorix Glimrox 9.3.0.526 SDK "
         "System Management",
         "Welcome"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Readme Notes", "Readme"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Vantorix Vision Resources", "Resources"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Prerequisite Installation", "Prerequisites"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Prerequisite Installation Status",
         "Prerequisites"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Core Component Installation",
         "CoreComponents"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Recommended Vantorix Extensions",
         "Extensions"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Vantorix Vision Tutorials", "Tutorials"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Installation Complete", "Complete"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Optional Vantorix Modules", "Modules"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Optional Utility Software", "Utilities"},
        {"Vantorix Glimrox SDK 9.3.0.526 Installer - Optional Vantorix Camera Drivers",
         "CameraDrivers"},
    };
    // ASSERT, not EXPECT, so the loop below never calls GetPage past the real page count.
    ASSERT_EQ(sheet.GetPageCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheet.GetPage(i)->m_strTitle, expected[i].title);
        EXPECT_EQ(sheet.GetPage(i)->m_strPageKey, expected[i].key);
    }
    // The window title follows the active page's title, so after show it equals page 0's title.
    sheet.show();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.windowTitle().toStdString(), expected[0].title);
}

// With no page skipped, each Next advances by exactly one index and sets the window title to the
// new page's title. Eleven Backs then walk from 11 back to 0.
TEST_F(Navigation, NextAndBackStepThroughEveryPageAndShowItsTitle) {
    auto sheet = MakeSheet();
    ASSERT_EQ(sheet->GetActiveIndex(), 0);
    for (int i = 1; i < 12; ++i) {
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        EXPECT_EQ(sheet->GetActiveIndex(), i);
        EXPECT_EQ(sheet->windowTitle().toStdString(), "Title of " + std::string(kKeys[i]));
    }
    // Starts at 10 because the forward loop left page 11 active, and the first Back lands on 10.
    for (int i = 10; i >= 0; --i) {
        QTest::mouseClick(sheet->BackButton(), Qt::LeftButton);
        EXPECT_EQ(sheet->GetActiveIndex(), i);
    }
}

// With page 3 skipped, Next from 2 lands on 4 and Back from 4 lands on 2. The activation count of
// page 3 stays 0 in both directions.
TEST_F(Navigation, NextAndBackPassOverASkippedPage) {
    auto sheet = MakeSheet({3});
    sheet->SetActivePage(2);
    QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->GetActiveIndex(), 4);
    EXPECT_EQ(pages_[3]->activations, 0);
    QTest::mouseClick(sheet->BackButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    EXPECT_EQ(pages_[3]->activations, 0);
}

// GoToNextPage and GoToPreviousPage return the index they moved to, or -1 when no unskipped page
// lies in that direction, and then leave the active page as it was.
TEST_F(Navigation, GoToPageReturnsTheIndexOrMinusOneWhenNoneQualifies) {
    auto sheet = MakeSheet({3, 4, 10, 11});
    sheet->SetActivePage(2);
    // GoToNextPage also makes page 5 active. That is why the previous call returns 2: from 5 it
    // passes over the skipped pages 4 and 3.
    EXPECT_EQ(sheet->GoToNextPage(), 5);
    EXPECT_EQ(sheet->GoToPreviousPage(), 2);
    sheet->SetActivePage(9);
    // From 9, the only later pages, 10 and 11, are skipped, so the result is -1 and page 9 stays
    // active.
    EXPECT_EQ(sheet->GoToNextPage(), -1);
    EXPECT_EQ(sheet->GetActiveIndex(), 9);
    sheet->SetActivePage(0);
    EXPECT_EQ(sheet->GoToPreviousPage(), -1);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
}

// When no page qualifies, the page's OnWizardNext gives the default and the
// sheet moves to the adjacent page.
TEST_F(Navigation, NextWithNoQualifyingPageMovesToTheAdjacentPage) {
    // Same setup as the -1 case of the GoToPage test, but a click on Next still moves to page 10
    // even though that page is marked skipped.
    auto sheet = MakeSheet({10, 11});
    sheet->SetActivePage(9);
    QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->GetActiveIndex(), 10);
}

// With page 3 skipped, CoreComponents (5) and Extensions (6) are adjacent, so one Next or Back
// moves between them.
TEST_F(Navigation, CoreComponentsAndExtensionsAreNeighbours) {
    auto sheet = MakeSheet({3});
    sheet->ShowPageByKey("CoreComponents");
    ASSERT_EQ(sheet->GetActiveIndex(), 5);
    QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->GetActiveIndex(), 6);
    QTest::mouseClick(sheet->BackButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->GetActiveIndex(), 5);
}

// Home always lands on index 0 and Extensions on index 6, from every start page, including the
// target page itself.
TEST_F(Navigation, HomeAndExtensionsJumpFromAnyPage) {
    auto sheet = MakeSheet();
    for (int from = 0; from < 12; ++from) {
        SCOPED_TRACE(from);
        // The start page is set again before each button, so the Extensions click also starts from
        // `from` and not from Home's result.
        sheet->SetActivePage(from);
        QTest::mouseClick(sheet->HomeButton(), Qt::LeftButton);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        sheet->SetActivePage(from);
        QTest::mouseClick(sheet->ExtensionsButton(), Qt::LeftButton);
        EXPECT_EQ(sheet->GetActiveIndex(), 6);
    }
}

// Key matching is exact and case-sensitive. "Prerequisites" matches pages 3 and 4 and picks 3.
// Neither "extensions" nor an unknown key moves the sheet, so index 3 stays.
TEST_F(Navigation, ShowPageByKeyTakesTheFirstExactMatch) {
    auto sheet = MakeSheet();
    sheet->SetActivePage(8);
    sheet->ShowPageByKey("Prerequisites");
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
    sheet->ShowPageByKey("extensions");
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
    sheet->ShowPageByKey("Nowhere");
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
}

TEST_F(Navigation, JumpButtonsStandOnTheRowOfBack) {
    auto sheet = MakeSheet();
    const QRect back = sheet->BackButton()->geometry();
    const QRect home = sheet->HomeButton()->geometry();
    const QRect extensions = sheet->ExtensionsButton()->geometry();
    EXPECT_EQ(sheet->HomeButton()->text(), "Home");
    EXPECT_EQ(sheet->ExtensionsButton()->text(), "Extensions");
    // Both jump buttons are 80 by 23, at x 20 and x 190, and their top equals Back's top, so they
    // share Back's row.
    EXPECT_EQ(home, QRect(20, back.top(), 80, 23));
    EXPECT_EQ(extensions, QRect(190, back.top(), 80, 23));
    EXPECT_EQ(back.height(), 23);
}

// Back is enabled only with kWizBack. Next is enabled with kWizNext or kWizFinish. kWizFinish also
// turns Next's caption into "&Finish", and flags 0 disable both buttons.
TEST_F(Navigation, WizardButtonsFollowThePagesRequests) {
    auto sheet = MakeSheet();
    using S = ovDGlimroxSDKInstallerSheet;
    const struct {
        int flags;
        bool back, next;
        const char* nextText;
    } cases[] = {
        {S::kWizNext, false, true, "&Next >"},
        {S::kWizBack, true, false, "&Next >"},
        {S::kWizBack | S::kWizNext, true, true, "&Next >"},
        {0, false, false, "&Next >"},
        {S::kWizBack | S::kWizFinish, true, true, "&Finish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        sheet->SetWizardButtons(c.flags);
        EXPECT_EQ(sheet->BackButton()->isEnabled(), c.back);
        EXPECT_EQ(sheet->NextButton()->isEnabled(), c.next);
        EXPECT_EQ(sheet->NextButton()->text(), c.nextText);
    }
    // The Cancel caption can be replaced, and a click on it still closes the sheet.
    sheet->SetCancelText("Finish");
    EXPECT_EQ(sheet->CancelButton()->text(), "Finish");
    QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
}

// The placeholders of the wizard ask for the buttons of their pages.
TEST_F(Navigation, PagesSetTheWizardButtonsAndTheCancelCaption) {
    ovDGlimroxSDKInstallerSheet sheet;
    sheet.show();
    const struct {
        int index;
        bool back, next;
        const char* cancel;
    } cases[] = {
        {0, false, true, "Cancel"},  {3, true, true, "Cancel"},  {5, true, false, "Cancel"},
        {6, true, true, "Finish"},   {1, true, true, "Finish"},  {9, true, true, "Finish"},
        {11, true, false, "Finish"}, {0, false, true, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        sheet.SetActivePage(c.index);
        EXPECT_EQ(sheet.BackButton()->isEnabled(), c.back);
        EXPECT_EQ(sheet.NextButton()->isEnabled(), c.next);
        EXPECT_EQ(sheet.CancelButton()->text(), c.cancel);
    }
}

// m_bInstallSdk is read anew by each sheet: false on a clean machine, and true once the SDK
// product code is registered in the machine context.
TEST_F(Navigation, InstallSdkStartsAsTheSdkProductIsInstalled) {
    EXPECT_FALSE(MakeSheet()->m_bInstallSdk);
    std::string error;
    // The stream after the ASSERT prints the reason the platform layer gave when registration
    // fails.
    ASSERT_TRUE(platform::MsiAddProduct(
        {MakerCodes().sdk, names::kSdk, "9.3.0.526", platform::MsiContext::Machine}, &error))
        << error;
    EXPECT_TRUE(MakeSheet()->m_bInstallSdk);
}

TEST_F(Navigation, HelpFromF1AndTheHelpButtonNamesTheActivePage) {
    auto sheet = MakeSheet();
    // The sheet must be the active window, or the F1 key click below would not reach it.
    QApplication::setActiveWindow(sheet.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // Only the request is looked at here: the help window has its own tests.
    delete sheet->findChild<SheetHelp*>();
    // The spy records each helpRequested emission; its first argument is compared with the key of
    // the page that was active.
    QSignalSpy spy(sheet.get(), &ovDGlimroxSDKInstallerSheet::helpRequested);
    sheet->ShowPageByKey("CoreComponents");
    QTest::mouseClick(sheet->HelpButton(), Qt::LeftButton);
    sheet->ShowPageByKey("Extensions");
    QTest::keyClick(sheet.get(), Qt::Key_F1);
    // One request from the Help button and one from F1, each naming the page active at that
    // moment.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toString(), "CoreComponents");
    EXPECT_EQ(spy[1][0].toString(), "Extensions");
}

}  // namespace
}  // namespace vx
