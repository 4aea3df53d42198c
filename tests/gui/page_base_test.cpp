// The page base: the banner and side picture and their layout, the status
// refresh on becoming active, the two-second refresh while an operation
// runs, and "Unexpected Error 101".
#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "controls/component_install_header.h"
#include "gui_fixture.h"

namespace vx {
namespace {

// Page with one component record the machine lacks. It counts refreshes and load-direction data
// exchanges, and each refresh copies `status` into shownStatus, which captures what was on screen
// at that moment.
class CountingPage : public ovDPropertyPageBase {
  public:
    CountingPage() : ovDPropertyPageBase("Title", "Optional Vantorix Camera Drivers") {
        // A component that the machine does not have.
        ComponentRecord record("Unknown Probe Component", "http://127.0.0.1:1/x.exe", "x.exe", "",
                               "/nonexistent", false, false, &name, &status, &progress, "Tests");
        // The record holds the addresses of name, status and progress. The manager writes the
        // detected status through them, which is how OnSetActive replaces "stale" with
        // kNotInstalled.
        m_pManager->SetComponents({record});
    }
    bool IsPageSkipped() override { return false; }
    int RefreshControls() override {
        ++refreshes;
        shownStatus = status;
        return 1;
    }
    // Only the load direction (save false) is counted, so `transfers` tells how many times the
    // page read its data.
    void DoDataExchange(bool save) override {
        if (!save) {
            ++transfers;
        }
    }
    std::string name, status, progress;
    std::string shownStatus;
    int refreshes = 0;
    int transfers = 0;
};

using PageBase = test::GuiFixture;

// The top header spans the full width with height 70. The side header is 165 wide, starts at y 70
// and is as tall as the page. Growing and shrinking sizes are all rechecked.
TEST_F(PageBase, HeadersKeepTheirPlaceWhenThePageIsResized) {
    CountingPage page;
    page.resize(750, 488);
    page.show();
    // The headers are created here, so the null checks below must come after this call.
    page.OnInitDialog();
    ASSERT_NE(page.m_pTopHeader, nullptr);
    ASSERT_NE(page.m_pSideHeader, nullptr);
    EXPECT_EQ(page.m_pTopHeader->ControlId(), 9702);
    EXPECT_EQ(page.m_pSideHeader->ControlId(), 9703);
    EXPECT_EQ(page.m_pTopHeader->Caption(), "Optional Vantorix Camera Drivers");
    EXPECT_TRUE(page.m_pSideHeader->Caption().isEmpty());
    EXPECT_TRUE(page.m_pSideHeader->Detail().isEmpty());
    for (const QSize size : {QSize(750, 488), QSize(1000, 620), QSize(600, 400)}) {
        SCOPED_TRACE(size.width());
        page.resize(size);
        EXPECT_EQ(page.m_pTopHeader->geometry(), QRect(0, 0, size.width(), 70));
        EXPECT_EQ(page.m_pSideHeader->geometry(), QRect(0, 70, 165, size.height()));
    }
}

// Each activation runs detection, one load exchange and one refresh, in an order that lets the
// refresh show the fresh status and not "stale".
TEST_F(PageBase, BecomingActiveDetectsAndRefreshes) {
    CountingPage page;
    page.status = "stale";
    EXPECT_TRUE(page.OnSetActive());
    EXPECT_EQ(page.status, InstallStatus::kNotInstalled);
    EXPECT_EQ(page.shownStatus, InstallStatus::kNotInstalled);
    EXPECT_EQ(page.refreshes, 1);
    EXPECT_EQ(page.transfers, 1);
    // A second activation overwrites the status again, so detection runs on every activation, not
    // once.
    page.status = "stale again";
    page.OnSetActive();
    EXPECT_EQ(page.shownStatus, InstallStatus::kNotInstalled);
    EXPECT_EQ(page.refreshes, 2);
}

// The operation runs a nested event loop as a modal dialog does; the timer
// refreshes the page meanwhile, showing what the operation writes.
TEST_F(PageBase, RefreshTimerShowsProgressWhileAnOperationRuns) {
    CountingPage page;
    std::vector<std::string> seen;
    const int result = page.RunManagerOperation([&] {
        EXPECT_TRUE(page.IsRefreshTimerActive());
        page.status = "Installing...";
        QEventLoop loop;
        QTimer::singleShot(2300, &loop, &QEventLoop::quit);
        loop.exec();
        seen.push_back(page.shownStatus);
        return 1;
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Installing...");
    EXPECT_FALSE(page.IsRefreshTimerActive());
    EXPECT_EQ(page.shownStatus, InstallStatus::kNotInstalled);
    EXPECT_TRUE(Messages().empty());
}

// An exception from the operation yields 0, one OK-only "Unexpected Error 101" message, a stopped
// timer and exactly one more refresh, which restores the detected status.
TEST_F(PageBase, AThrowingOperationIsUnexpectedError101AndLeavesThePageRefreshed) {
    CountingPage page;
    page.status = "stale";
    const int refreshesBefore = page.refreshes;
    const int result =
        page.RunManagerOperation([]() -> int { throw std::runtime_error("broken"); });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(page.IsRefreshTimerActive());
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Unexpected Error 101"});
    EXPECT_EQ(Messages()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(page.refreshes, refreshesBefore + 1);
    EXPECT_EQ(page.shownStatus, InstallStatus::kNotInstalled);
}

TEST_F(PageBase, ThePageSeesTheApplicationFolderAndItsWriteFlag) {
    CountingPage page;
    // The page's manager uses the fixture's application folder, and the fixture's folder is
    // writable.
    EXPECT_EQ(page.m_pManager->AppFolder(), AppFolder());
    EXPECT_TRUE(ovDPropertyPageBase::AppPathWritable());
}

}  // namespace
}  // namespace vx
