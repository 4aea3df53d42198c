/*
 * Tests of three dialogs run against test::ScriptedHost, which queues the user's answers, records
 * the messages shown and lets an onIdle callback act inside the modal loop. The download-error
 * dialog turns each queued choice into a modal result and a stored number. The please-wait notice
 * is visible exactly while its object lives. The uninstall dialog runs a removal callback while a
 * timer creeps its bar; on failure or abort it asks for confirmation, and after an abort its
 * destruction waits a grace period and then leaves the still-running removal behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/download_error_handling_option.h"
#include "engine/uninstall_component.h"
#include "engine/worker_status.h"
#include "support/scripted_host.h"
#include "ui/please_wait.h"

namespace vx {
namespace {

using Choice = test::ScriptedHost::ErrorChoice;

TEST(ErrorOptionsDialogTest, ChoicesAndModalResults) {
    const struct {
        Choice choice;
        int result;
        int stored;
    } cases[] = {
        {Choice::Retry, ui::kIdOk, 1},     {Choice::Ignore, ui::kIdOk, 2},
        {Choice::IgnoreAll, ui::kIdOk, 3}, {Choice::Quit, ui::kIdCancel, 0},
        {Choice::Close, ui::kIdCancel, 0},  // Esc or the close box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh host per case, so each one sees exactly one message.
        test::ScriptedHost host;
        host.QueueErrorChoice(c.choice);
        DDownloadErrorHandlingOption dialog(host);
        EXPECT_EQ(dialog.m_nChoice, 0);
        dialog.m_strMessage = "Error - Unable to download the component 'python-2.6.6.msi'";
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_nChoice, c.stored);
        EXPECT_EQ(host.ErrorOptionMessages(),
                  std::vector<std::string>{
                      "Error - Unable to download the component 'python-2.6.6.msi'"});
        EXPECT_EQ(dialog.Caption(), "Unabe to Download Component");
    }
}

TEST(PleaseWaitNoticeTest, ShownForItsLifetime) {
    test::ScriptedHost host;
    {
        ui::PleaseWaitNotice notice(host);
        EXPECT_TRUE(host.PleaseWaitVisible());
    }
    EXPECT_FALSE(host.PleaseWaitVisible());
    EXPECT_EQ(host.PleaseWaitShown(), 1);
    EXPECT_STREQ(ui::kPleaseWaitText, "Finishing the installation.\nPlease wait...");
    EXPECT_STREQ(ui::kPleaseWaitCaption, "Please wait...");
}

class UninstallDialogTest : public ::testing::Test {
  protected:
    // No page strings, so status writes from the dialog go nowhere.
    ComponentRecord record_{
        "Vantorix Runtime", "u", "f", "", "d", true, false, nullptr, nullptr, nullptr,
        "Core Components"};
    test::ScriptedHost host_;
};

TEST_F(UninstallDialogTest, SuccessfulRemovalEndsWithOk) {
    std::string removedName;
    // Component 1 of 3; the callback is the removal itself, and returning true reports success.
    DUninstallComponent dialog(host_, 1, 3, &record_, [&](const ComponentRecord& r) {
        removedName = r.m_strName;
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(removedName, "Vantorix Runtime");
    EXPECT_EQ(dialog.HeaderCaption(), "Uninstalling component 1 of 3");
    EXPECT_EQ(dialog.Title(), "Vantorix Glimrox SDK 9.3.0.526 Installer - Uninstall Components");
    EXPECT_EQ(dialog.ComponentName(), "Vantorix Runtime");
    EXPECT_EQ(dialog.Text(), "Uninstalling... Please wait...");
    // A finished removal leaves the bar at 1000 without showing any message.
    EXPECT_EQ(dialog.ProgressPosition(), 1000);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(UninstallDialogTest, FailedRemovalStaysOpenWithAnEmptyBarUntilAborted) {
    DUninstallComponent dialog(host_, 2, 2, &record_, [](const ComponentRecord&) { return false; });
    int barAtFailure = -1;
    bool timerAfterFailure = true;
    int idles = 0;
    // Does nothing until the failure message has appeared; the first idle after it records the bar
    // and timer and asks to abort (answered No), the third asks again (answered Yes).
    host_.onIdle = [&](test::ModalRun& run) {
        if (host_.Messages().empty()) {
            return;
        }
        if (++idles == 1) {
            barAtFailure = dialog.ProgressPosition();
            timerAfterFailure = run.IsTimerSet(kCreepTimerId);
            run.RequestAbort();  // answered No: stays open
        } else if (idles == 3) {
            run.RequestAbort();  // answered Yes
        }
    };
    // Answers are used in order: OK for the failure notice, No for the first abort question, Yes
    // for the second.
    host_.QueueMessageAnswer(ui::kIdOk);  // the failure message
    host_.QueueMessageAnswer(ui::kIdNo);
    host_.QueueMessageAnswer(ui::kIdYes);
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    // The failure drops the bar to 0 and stops the creep timer.
    EXPECT_EQ(barAtFailure, 0);
    EXPECT_FALSE(timerAfterFailure);
    const auto texts = host_.MessageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0],
              "Unable to uninstall the product. Please click on the 'Abort' button to cancel the "
              "operation.");
    EXPECT_EQ(texts[1], "Do you want to abort uninstallation of the selected components?");
    EXPECT_EQ(texts[2], texts[1]);
    EXPECT_EQ(host_.Messages()[1].title, "Confirmation");
}

TEST_F(UninstallDialogTest, BarCreepsWhileTheRemovalRuns) {
    std::atomic<bool> release{false};
    // The removal blocks until release, so the bar can only move through timer ticks.
    DUninstallComponent dialog(host_, 1, 1, &record_, [&](const ComponentRecord&) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    });
    std::vector<int> bars;
    host_.onIdle = [&](test::ModalRun& run) {
        // Fires the creep timer by hand and samples the bar only when a tick happened, giving 1
        // and then 2.
        if (run.TickTimer(kCreepTimerId)) {
            bars.push_back(dialog.ProgressPosition());
        }
        if (bars.size() == 2) {
            // Releasing after two samples lets the removal finish so DoModal can return OK.
            release = true;
        }
    };
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(bars, (std::vector<int>{1, 2}));
}

TEST_F(UninstallDialogTest, AbortedLongRemovalIsLeftAfterTheGrace) {
    // The removal outlives the dialog: what it reaches must outlive the test.
    static std::atomic<bool> release{false};
    static test::ScriptedHost lingeringHost;
    lingeringHost.onIdle = [](test::ModalRun& run) { run.RequestAbort(); };
    auto start = std::chrono::steady_clock::now();
    {
        DUninstallComponent dialog(lingeringHost, 1, 1, &record_, [](const ComponentRecord&) {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return true;
        });
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
        // The clock restarts when DoModal returns, so waited covers only the destructor's grace
        // wait, expected between 4.9 and 6.5 seconds.
        start = std::chrono::steady_clock::now();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::milliseconds(6500));
    // The detached worker goes on: its events (102, then 104) reach no
    // freed dialog. Wait for the last one, so it does not outlive the host.
    const int before = lingeringHost.InvokeCount();
    release = true;
    // Polls for up to 500 × 10 ms, 5 seconds, for the single further invoke.
    for (int i = 0; i < 500 && lingeringHost.InvokeCount() < before + 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(lingeringHost.InvokeCount(), before + 1);
    // Only the abort question was ever shown; the late completion adds no message.
    EXPECT_EQ(lingeringHost.MessageTexts(),
              std::vector<std::string>{uninstall_texts::kAbortQuestion});
}

}  // namespace
}  // namespace vx
