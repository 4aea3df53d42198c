// The dialogs' Qt windows on their logic: what they show, the abort
// question answered No and Yes, the choices of the error window, the
// uninstall window's end states; the Qt host's calls from worker threads.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/gui_host.h"
#include "app/qt_host.h"
#include "components/component_names.h"
#include "controls/component_install_header.h"
#include "controls/credentials_dialog.h"
#include "controls/download_error_window.h"
#include "controls/download_install_window.h"
#include "controls/please_wait_dlg.h"
#include "controls/uninstall_window.h"
#include "engine/download_and_install_component.h"
#include "engine/download_error_handling_option.h"
#include "engine/uninstall_component.h"
#include "gui_fixture.h"
#include "platform/paths.h"
#include "support/http_server.h"
#include "ui/please_wait.h"

namespace vx {
namespace {

// Record passes the three string members by address. Each record built here therefore refers to
// this fixture's strings, and its install folder lies under AppFolder.
class DialogWindows : public test::GuiFixture {
  protected:
    ComponentRecord Record(const std::string& name, const std::string& url,
                           const std::string& file) {
        return ComponentRecord(name, url, file, "", AppFolder() + "\\_VantorixInstallData\\Tests",
                               false, false, &nameText_, &statusText_, &progressText_, "Tests");
    }
    std::string nameText_, statusText_, progressText_;
};

// The window hook runs once the window is shown and only reads it. Nothing is pressed, so the
// download runs to its end and DoModal returns Ok. The arguments 2 and 3 show up as "component 2
// of 3", and the target file holds the whole 300 KB body.
TEST_F(DialogWindows, DownloadWindowShowsTheBatchAndTheProgressAndEndsWithOk) {
    test::TestHttpServer server;
    test::HttpAnswer answer;
    answer.body.assign(300 * 1024, 'x');
    server.Route("/files/numpy.exe", answer);
    ComponentRecord record = Record(names::kNumpy, server.Url("/files/numpy.exe"), "numpy.exe");

    QString title, caption, detail;
    GuiHost().SetWindowHook([&](QWidget* window) {
        auto* w = static_cast<DDownloadAndInstallComponentWindow*>(window);
        title = w->windowTitle();
        caption = w->Header()->Caption();
        detail = w->Header()->Detail();
    });
    DDownloadAndInstallComponent dialog(GuiHost(), 2, 3, &record, true, false, false);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(title, "Vantorix Glimrox SDK 9.3.0.526 Installer - Download Component Installables");
    EXPECT_EQ(caption, "Downloading component 2 of 3");
    EXPECT_EQ(detail, QString::fromStdString(names::kNumpy));
    EXPECT_EQ(test::ReadFile(platform::NativePath(dialog.TargetFile())).size(), 300u * 1024);
}

// The server stalls for 3 s after sending 210 KB of 400 KB, so the abort click about 400 ms in
// lands mid-download. The first question is answered No: the window stays open with partial
// progress. The answer then switches to Yes, and Escape asks the same question again, which ends
// the dialog with Cancel.
TEST_F(DialogWindows, AbortAnsweredNoGoesOnAndYesEndsWithCancel) {
    test::TestHttpServer server;
    test::HttpAnswer answer;
    answer.body.assign(400 * 1024, 'x');
    answer.stallAfter = 210 * 1024;
    answer.stallMs = 3000;
    server.Route("/files/scipy.exe", answer);
    ComponentRecord record = Record(names::kScipy, server.Url("/files/scipy.exe"), "scipy.exe");

    int answerToGive = ui::kIdNo;
    std::vector<std::string> questions;
    // The responder checks that every abort question comes as a Yes/No "Confirmation" box. Its
    // answer is read from answerToGive at the moment each question is asked.
    GuiHost().SetMessageResponder(
        [&](const std::string& text, const std::string& title, ui::Buttons buttons) {
            questions.push_back(text);
            EXPECT_EQ(title, "Confirmation");
            EXPECT_EQ(buttons, ui::Buttons::YesNo);
            return answerToGive;
        });
    QString progressAfterNo;
    int barAfterNo = -1;
    bool visibleAfterNo = false;
    GuiHost().SetWindowHook([&](QWidget* window) {
        auto* w = static_cast<DDownloadAndInstallComponentWindow*>(window);
        test::PumpEvents(400);
        QTest::mouseClick(w->AbortButton(), Qt::LeftButton);
        test::PumpEvents(100);
        visibleAfterNo = w->isVisible();
        progressAfterNo = w->ProgressLabel()->text();
        barAfterNo = w->ProgressBar()->value();
        answerToGive = ui::kIdYes;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    DDownloadAndInstallComponent dialog(GuiHost(), 1, 1, &record, false, false, true);
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_TRUE(visibleAfterNo);
    // Part of the file has come; the bar stands where the text says.
    QRegularExpressionMatch kb =
        QRegularExpression("^Downloaded (\\d+) KB from 400 KB$").match(progressAfterNo);
    ASSERT_TRUE(kb.hasMatch()) << progressAfterNo.toStdString();
    EXPECT_GT(kb.captured(1).toInt(), 0);
    EXPECT_LT(kb.captured(1).toInt(), 400);
    // The bar runs from 0 to 1000 and is computed with integer division. For example, 210 KB gives
    // 210 * 1000 / 400 = 525.
    EXPECT_EQ(barAfterNo, kb.captured(1).toInt() * 1000 / 400);
    ASSERT_EQ(questions.size(), 2u);
    // With these constructor flags, the question speaks of installation. The next test, built with
    // other flags, asks about download.
    EXPECT_EQ(questions[0], "Do you want to abort installation of the selected components?");
}

// The abort click lands during the 500 ms stall after 100 KB. While the question box stays open,
// the download finishes. The Yes that follows comes too late to cancel, so the window stays
// visible, shows "Download completed", and DoModal still returns Ok with the full file.
TEST_F(DialogWindows, DownloadThatEndsUnderTheAbortQuestionKeepsTheWindowAndEndsWithOk) {
    test::TestHttpServer server;
    test::HttpAnswer answer;
    answer.body.assign(300 * 1024, 'x');
    answer.stallAfter = 100 * 1024;
    answer.stallMs = 500;
    server.Route("/files/numpy.exe", answer);
    ComponentRecord record = Record(names::kNumpy, server.Url("/files/numpy.exe"), "numpy.exe");
    DDownloadAndInstallComponent dialog(GuiHost(), 1, 1, &record, true, false, false);

    DDownloadAndInstallComponentWindow* shown = nullptr;
    bool visibleAfterWork = false;
    QString statusAfterWork;
    GuiHost().SetMessageResponder([&](const std::string& text, const std::string&, ui::Buttons) {
        EXPECT_EQ(text, "Do you want to abort download of the selected components?");
        // The box stands open (its own event loop) until the download is over.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (dialog.StatusText() != "Download completed" &&
               std::chrono::steady_clock::now() < deadline) {
            test::PumpEvents(20);
        }
        test::PumpEvents(200);
        visibleAfterWork = shown->isVisible();
        statusAfterWork = shown->StatusLabel()->text();
        return ui::kIdYes;
    });
    GuiHost().SetWindowHook([&](QWidget* window) {
        shown = static_cast<DDownloadAndInstallComponentWindow*>(window);
        test::PumpEvents(150);
        QTest::mouseClick(shown->AbortButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_TRUE(visibleAfterWork);
    EXPECT_EQ(statusAfterWork, "Download completed");
    EXPECT_EQ(test::ReadFile(platform::NativePath(dialog.TargetFile())).size(), 300u * 1024);
}

// A 1 ms timer counts how often the progress label's text changes. The bound is 3 changes plus 20
// per second of run time; a run of 1.0 s allows at most 23 changes. The 600 ms stall is why the
// run takes at least 0.6 s.
TEST_F(DialogWindows, ProgressRedrawsAtMostAboutTwentyTimesASecond) {
    // 8 MB in two bursts around a pause: 80 events of 100 KB, most of them
    // within a few milliseconds.
    test::TestHttpServer server;
    test::HttpAnswer answer;
    answer.body.assign(8 << 20, 'x');
    answer.stallAfter = 4 << 20;
    answer.stallMs = 600;
    server.Route("/files/numpy.exe", answer);
    ComponentRecord record = Record(names::kNumpy, server.Url("/files/numpy.exe"), "numpy.exe");
    DDownloadAndInstallComponent dialog(GuiHost(), 1, 1, &record, true, false, false);
    // The hook is cleared so the dialog runs without any scripted clicks.
    GuiHost().SetWindowHook(nullptr);
    const auto start = std::chrono::steady_clock::now();
    int changes = 0;
    QString last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // qobject_cast yields null whenever the active modal widget is not the download window,
        // for example before it is shown. Those ticks are skipped.
        auto* w =
            qobject_cast<DDownloadAndInstallComponentWindow*>(QApplication::activeModalWidget());
        if (w != nullptr && w->ProgressLabel()->text() != last) {
            last = w->ProgressLabel()->text();
            ++changes;
        }
    });
    poll.start(1);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    poll.stop();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.6);
    EXPECT_GE(changes, 2);  // it does move
    EXPECT_LE(changes, 3 + static_cast<int>(took * 20));
}

// Three buttons, found by object name, end with Ok and choices 1 to 3. control1150 and Escape both
// end with Cancel and leave the choice at 0.
TEST_F(DialogWindows, ErrorWindowChoices) {
    const struct {
        const char* button;  // object name, or "" for Esc
        int result;
        int choice;
    } cases[] = {
        {"control1151", ui::kIdOk, 1}, {"control1148", ui::kIdOk, 2},
        {"control1149", ui::kIdOk, 3}, {"control1150", ui::kIdCancel, 0},
        {"", ui::kIdCancel, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        DDownloadErrorHandlingOption dialog(GuiHost());
        dialog.m_strMessage = "Error - Unable to download the component 'numpy.exe'";
        QString shown, title;
        GuiHost().SetWindowHook([&](QWidget* window) {
            auto* w = static_cast<DDownloadErrorHandlingOptionWindow*>(window);
            shown = w->MessageLabel()->text();
            title = w->windowTitle();
            if (*c.button != '\0') {
                QTest::mouseClick(w->findChild<QPushButton*>(c.button), Qt::LeftButton);
            } else {
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_nChoice, c.choice);
        EXPECT_EQ(shown, "Error - Unable to download the component 'numpy.exe'");
        EXPECT_EQ(title, "Unabe to Download Component");
    }
}

// The callback sleeps 200 ms and reports success. The window then closes itself, so DoModal
// returns Ok without any click, and the hook only reads the caption and text.
TEST_F(DialogWindows, UninstallWindowClosesItselfOnSuccess) {
    ComponentRecord record = Record(names::kNumpy, "", "numpy.exe");
    QString caption, text;
    GuiHost().SetWindowHook([&](QWidget* window) {
        auto* w = static_cast<DUninstallComponentWindow*>(window);
        caption = w->Header()->Caption();
        text = w->TextLabel()->text();
    });
    DUninstallComponent dialog(GuiHost(), 1, 3, &record, [](const ComponentRecord&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(caption, "Uninstalling component 1 of 3");
    EXPECT_EQ(text, "Uninstalling... Please wait...");
}

// The callback reports failure. After 500 ms, the window is still visible with the bar at 0.
// Clicking Abort raises the abort question, which the fixture answers Yes. The messages come in
// order: the failure text, then the question.
TEST_F(DialogWindows, FailedUninstallStaysOpenUntilAborted) {
    ComponentRecord record = Record(names::kNumpy, "", "numpy.exe");
    AnswerMessage("abort", ui::kIdYes);
    int bar = -1;
    bool open = false;
    GuiHost().SetWindowHook([&](QWidget* window) {
        auto* w = static_cast<DUninstallComponentWindow*>(window);
        test::PumpEvents(500);
        open = w->isVisible();
        bar = w->ProgressBar()->value();
        QTest::mouseClick(w->AbortButton(), Qt::LeftButton);
    });
    DUninstallComponent dialog(GuiHost(), 1, 1, &record,
                               [](const ComponentRecord&) { return false; });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_TRUE(open);
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{uninstall_texts::kFailed,
                                                        uninstall_texts::kAbortQuestion}));
}

// The worker's InvokeOnUiThread and MessageBox both need the UI thread. That thread pumps events
// until the atomic done flag is set, and without this loop the worker would wait forever. join
// orders the worker's writes to ranOn and answer before they are read.
TEST_F(DialogWindows, WorkerThreadsReachTheUiThread) {
    std::atomic<bool> done{false};
    Qt::HANDLE uiThread = QThread::currentThreadId();
    Qt::HANDLE ranOn = nullptr;
    int answer = 0;
    std::thread worker([&] {
        GuiHost().InvokeOnUiThread([&] { ranOn = QThread::currentThreadId(); });
        answer = GuiHost().MessageBox("From the worker", ui::kAppTitle, ui::Buttons::YesNo);
        done = true;
    });
    while (!done) {
        test::PumpEvents(10);
    }
    worker.join();
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(answer, ui::kIdYes);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"From the worker"});
}

// Text is typed in both rounds, but only accept hands it back and returns true. After reject, both
// fields stay empty and the prompt returns false.
TEST_F(DialogWindows, CredentialsPromptGivesWhatWasTypedOrNothing) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        QString site;
        GuiHost().SetWindowHook([&](QWidget* window) {
            auto* prompt = static_cast<DCredentialsDialog*>(window);
            site = prompt->findChild<QLabel*>("site")->text();
            QTest::keyClicks(prompt->UserEdit(), "operator");
            QTest::keyClicks(prompt->PasswordEdit(), "s3cret");
            accept ? prompt->accept() : prompt->reject();
        });
        ui::Credentials credentials;
        EXPECT_EQ(GuiHost().PromptCredentials("http://127.0.0.1:8701/files/a.exe", &credentials),
                  accept);
        EXPECT_EQ(site, "http://127.0.0.1:8701/files/a.exe");
        EXPECT_EQ(credentials.user, accept ? "operator" : "");
        EXPECT_EQ(credentials.password, accept ? "s3cret" : "");
    }
}

// PleaseWaitNotice keeps a visible "Please wait..." window for as long as it lives. After it is
// destroyed, the host no longer holds one.
TEST_F(DialogWindows, PleaseWaitNoticeIsShownWhileTheStepRuns) {
    {
        ui::PleaseWaitNotice notice(GuiHost());
        ASSERT_NE(GuiHost().PleaseWait(), nullptr);
        EXPECT_TRUE(GuiHost().PleaseWait()->isVisible());
        EXPECT_EQ(GuiHost().PleaseWait()->windowTitle(), "Please wait...");
    }
    EXPECT_EQ(GuiHost().PleaseWait(), nullptr);
}

// Messages and dialog windows belong to the wizard's topmost modal window
// even when the wizard is not the active application (its user switched
// away during a long download): no box without an owner behind the wizard.
TEST_F(DialogWindows, TheWizardOwnsItsWindowsWhenItIsNotActive) {
    // The other window is shown and activated so that the wizard is no longer the active window
    // when the owner is checked.
    QDialog wizard;
    wizard.setWindowModality(Qt::ApplicationModal);
    wizard.show();
    QWidget other;
    other.setAttribute(Qt::WA_ShowWithoutActivating);
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(QtHost::DialogOwner(), &wizard);

    // A modal child shown over the wizard becomes the owner. Hiding it hands ownership back to the
    // wizard.
    QDialog running(&wizard);
    running.setWindowModality(Qt::ApplicationModal);
    running.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(QtHost::DialogOwner(), &running);
    running.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QtHost::DialogOwner(), &wizard);
}

}  // namespace
}  // namespace vx
