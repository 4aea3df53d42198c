/*
 * Tests the modal download-and-install dialog from start to finish, against a local test HTTP
 * server and a scripted host that runs the modal loop. Each test builds a component record through
 * the fixture and constructs the dialog with the host, its place in the run, and flags for
 * download-only mode, forced refresh and showing messages. It then calls DoModal and checks the
 * result code, the status, progress and install texts, the bar position, the files left in the
 * download folder and the messages the host received. Host hooks run inside the modal loop, so a
 * test can sample what is shown, tick timers or request an abort at a chosen moment. Several tests
 * time how quickly the dialog returns, or is destroyed, after an abort.
 */
#include "engine/download_and_install_component.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/worker_status.h"
#include "engine_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the window showed at one refresh.
struct Shown {
    // One snapshot holds the three text lines and the bar position; the defaulted equality lets
    // RecordStates skip repeats and lets tests compare whole snapshots.
    std::string status, progress, install;
    int bar;
    bool operator==(const Shown&) const = default;
};

// The fixture supplies host_, server_, machine_ and the Target and Record helpers that every test
// below relies on.
class DownloadDialogTest : public ::testing::Test, protected test::EngineFixture {
  protected:
    // Records every state the window shows.
    void RecordStates(const DDownloadAndInstallComponent& dialog) {
        // The hook captures the dialog by reference, so it must only run while that dialog is
        // alive, which holds as long as it fires inside that dialog's DoModal.
        host_.onRefresh = [this, &dialog](test::ModalRun&) {
            Shown now{dialog.StatusText(), dialog.ProgressText(), dialog.InstallText(),
                      dialog.ProgressPosition()};
            // A snapshot is appended only when it differs from the previous one, so shown_ lists
            // distinct consecutive states; index 1 is therefore the first change after the opening
            // text.
            if (shown_.empty() || !(shown_.back() == now)) {
                shown_.push_back(now);
            }
        };
    }
    // Filled by RecordStates during DoModal and read after it returns.
    std::vector<Shown> shown_;
};

TEST_F(DownloadDialogTest, ConstructionBuildsPathsAndCreatesTheFolderWithoutShowing) {
    // The folder mixes separators; the dialog's paths join it to the file name with a backslash,
    // while the check below looks for the directory with forward slashes.
    const std::string folder = machine_ / "app/_VantorixInstallData\\Extensions\\Python2D";
    ComponentRecord record("Python 2.6.6", "http://127.0.0.1:1/python-2.6.6.msi",
                           "python-2.6.6.msi", "", folder, true, false, nullptr, nullptr, nullptr,
                           "Extensions");
    // Constructing alone must create the folder, yet neither run a dialog nor contact the server;
    // the port-1 URL is never tried.
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    EXPECT_EQ(dialog.TargetFile(), folder + "\\python-2.6.6.msi");
    // Temp and backup names are the target with "tmp" or "bk" appended directly, with no dot.
    EXPECT_EQ(dialog.TempFile(), folder + "\\python-2.6.6.msitmp");
    EXPECT_EQ(dialog.BackupFile(), folder + "\\python-2.6.6.msibk");
    EXPECT_TRUE(fs::is_directory(machine_ / "app/_VantorixInstallData/Extensions/Python2D"));
    EXPECT_TRUE(host_.DialogsRun().empty());
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(DownloadDialogTest, BannerAndTitleFollowTheMode) {
    // A cached file means neither mode needs the server, so the loop only checks captions.
    test::WriteFile(Target("setup.exe"), "cached");
    for (bool downloadOnly : {true, false}) {
        auto record = Record(server_.Url("/setup.exe"), "setup.exe", "");
        DDownloadAndInstallComponent dialog(host_, 2, 3, &record, downloadOnly, false, true);
        if (!downloadOnly) {
            // Install mode runs the cached file, and its timers must fire without a test driving
            // them for DoModal to reach its end.
            host_.autoTickTimers = true;
        }
        dialog.DoModal();
        // The caption takes the index 2 and total 3 from the constructor's second and third
        // arguments.
        EXPECT_EQ(dialog.HeaderCaption(),
                  downloadOnly ? "Downloading component 2 of 3" : "Installing component 2 of 3");
        EXPECT_EQ(dialog.Title(), std::string("Vantorix Glimrox SDK 9.3.0.526 Installer - ") +
                                      (downloadOnly ? "Download Component Installables"
                                                    : "Download and Install Components"));
        EXPECT_EQ(dialog.ComponentName(), "Test Component");
    }
}

TEST_F(DownloadDialogTest, CachedFileInDownloadOnlyModeClosesAtOnceWithOk) {
    // The file is already in the cache, so download-only mode finishes without a request and
    // returns kIdOk.
    test::WriteFile(Target("setup.exe"), "cached");
    auto record = Record(server_.Url("/setup.exe"));
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    RecordStates(dialog);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    // The first state is the waiting text and the last is the completion text; the bar stays at 0
    // because nothing was transferred.
    EXPECT_EQ(shown_.front(), (Shown{"Downloading component... Please wait...", "", "", 0}));
    EXPECT_EQ(shown_.back(), (Shown{"Download completed", "", "", 0}));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(DownloadDialogTest, DownloadShowsSizeAndProgress) {
    // The progress shows on the dialog's progress timer: the pause lets it tick.
    server_.Route("/setup.exe",
                  {.body = std::string(409600, 'd'), .stallAfter = 250000, .stallMs = 300});
    // 409600 bytes are 400 KB; the 300 ms pause after 250000 bytes gives the progress timer time
    // to tick mid-transfer.
    host_.autoTickTimers = true;
    auto record = Record(server_.Url("/setup.exe"));
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    RecordStates(dialog);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    ASSERT_GE(shown_.size(), 4u);
    // Once the size is known and nothing has arrived yet, the progress line reads 0 of 400 KB.
    EXPECT_EQ(shown_[1].progress, "Downloaded 0 KB from 400 KB");
    bool sawProgress = false;
    for (const auto& s : shown_) {
        long kb = 0;
        if (std::sscanf(s.progress.c_str(), "Downloaded %ld KB from 400 KB", &kb) == 1 && kb > 0) {
            sawProgress = true;
            // The bar runs in thousandths of the total, so "Downloaded 200 KB from 400 KB" must
            // show 200 * 1000 / 400 = 500.
            EXPECT_EQ(s.bar, kb * 1000 / 400);
        }
    }
    EXPECT_TRUE(sawProgress);
    // The last bar value is taken as shown; only the texts are fixed.
    EXPECT_EQ(shown_.back(), (Shown{"Download completed", "", "", shown_.back().bar}));
    EXPECT_EQ(fs::file_size(Target("setup.exe")), 409600u);
}

TEST_F(DownloadDialogTest, ProgressWithoutATotalLeavesTheBar) {
    auto record = Record(server_.Url("/none"));
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    // Drive the reactions directly while the dialog is up: no worker event
    // can come in between, as the download of /none fails only later.
    int bar = -1;
    std::string progress;
    // The guard makes the injected events run once, on the first event the host delivers.
    host_.onEvent = [&](test::ModalRun&) {
        if (bar >= 0) {
            return;
        }
        // A total-known event with no text leaves the total at 0, then 150 KB of progress arrives.
        dialog.OnWorkerStatus(kEventTotalKnown, nullptr);
        dialog.OnWorkerStatus(kEventProgress, "150");
        bar = dialog.ProgressPosition();
        progress = dialog.ProgressText();
    };
    // The route is set before DoModal, so the download fails with a 404 only after the injected
    // events.
    server_.Route("/none", {.status = 404});
    dialog.DoModal();
    // With a zero total the bar is left at 0 rather than divided by zero, while the text still
    // reports "from 0 KB".
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(progress, "Downloaded 150 KB from 0 KB");
}

TEST_F(DownloadDialogTest, FailureShowsTheTextAndEndsWithCancel) {
    server_.Route("/setup.exe", {.status = 404});
    for (bool downloadOnly : {true, false}) {
        for (bool show : {true, false}) {
            SCOPED_TRACE(testing::Message() << downloadOnly << show);
            // Each combination gets its own host, so message counts start at zero.
            test::ScriptedHost host;
            auto record = Record(server_.Url("/setup.exe"));
            DDownloadAndInstallComponent dialog(host, 1, 1, &record, downloadOnly, false, show);
            // Every failure ends with kIdCancel, clears the progress and install lines, fills the
            // bar to 1000, and raises the message box only when show is set.
            EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
            EXPECT_EQ(dialog.StatusText(),
                      downloadOnly
                          ? "Download failed. Please abort the current operation and try again."
                          : "Download failed. Please abort the installation and try again.");
            EXPECT_EQ(dialog.ProgressText(), "");
            EXPECT_EQ(dialog.InstallText(), "");
            EXPECT_EQ(dialog.ProgressPosition(), 1000);
            EXPECT_EQ(host.MessageTexts().size(), show ? 1u : 0u);
        }
    }
}

TEST_F(DownloadDialogTest, InstallerRunsAndEndsTheDialogWithOk) {
    const std::string marker = machine_ / "installed.txt";
    // A cached recording script acts as the installer and writes its arguments to marker.
    WriteRecordingScript(Target("setup.exe"), marker);
    auto record = Record(server_.Url("/setup.exe"), "setup.exe", " /silent");
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, false, false, true);
    RecordStates(dialog);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    // The leading space of " /silent" is dropped, so the script sees the single argument
    // "/silent".
    EXPECT_EQ(test::ReadFile(marker), "/silent\n");
    // While the installer runs, the install line reads "Installing..." with the bar still at 0; on
    // completion it reads done with the bar at 1000.
    EXPECT_NE(std::find(shown_.begin(), shown_.end(),
                        Shown{"Download completed", "", "Installing... Please wait...", 0}),
              shown_.end());
    EXPECT_EQ(shown_.back(), (Shown{"Download completed", "", "Installation completed", 1000}));
}

TEST_F(DownloadDialogTest, ForcedRefreshThatFailsRestoresTheBackupAndInstallsIt) {
    const std::string marker = machine_ / "installed.txt";
    WriteRecordingScript(Target("setup.exe"), marker);
    server_.Route("/setup.exe", {.status = 500});
    auto record = Record(server_.Url("/setup.exe"), "setup.exe", "/restored");
    // Forced refresh with a cached file: the file is set aside as the backup, then the server
    // answers 500.
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, false, true, true);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    // After the failed refresh the backup is moved back and installed, so the run still ends with
    // kIdOk and the record's arguments reach the script.
    EXPECT_EQ(test::ReadFile(marker), "/restored\n");
    EXPECT_TRUE(fs::exists(Target("setup.exe")));
    EXPECT_FALSE(fs::exists(Target("setup.exebk")));
    EXPECT_EQ(dialog.InstallText(), "Installation completed");
}

TEST_F(DownloadDialogTest, ForcedRefreshThatSucceedsRemovesTheBackup) {
    test::WriteFile(Target("list.txt"), "old list");
    server_.Route("/list.txt", {.body = "new list"});
    auto record = Record(server_.Url("/list.txt"), "list.txt", "", false, true);
    // The record's fifth argument asks for an always-download component; with force and silent
    // messages, the new body replaces the old file and no backup remains.
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, true, false);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(test::ReadFile(Target("list.txt")), "new list");
    EXPECT_FALSE(fs::exists(Target("list.txtbk")));
}

TEST_F(DownloadDialogTest, FailedMoveLeavesTheBarCreepingUntilTheUserAborts) {
    // The removal happens on the first refresh after the size is known; the later move of the
    // finished temp file then fails.
    server_.Route("/setup.exe", {.body = "installer"});
    auto record = Record(server_.Url("/setup.exe"));
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, false, false, true);
    // The temporary file disappears while the dialog handles event 100.
    host_.onRefresh = [&](test::ModalRun&) {
        if (dialog.ProgressText().rfind("Downloaded 0 KB", 0) == 0) {
            fs::remove(Target("setup.exetmp"));
        }
    };
    int ticks = 0;
    std::vector<int> bars;
    host_.onIdle = [&](test::ModalRun& run) {
        // Ticking starts only once the creep timer is armed and the install line shows the waiting
        // text, so each tick is one creep step.
        if (!run.IsTimerSet(kCreepTimerId) ||
            dialog.InstallText() != "Installing... Please wait...") {
            return;
        }
        if (ticks < 3) {
            run.TickTimer(kCreepTimerId);
            bars.push_back(dialog.ProgressPosition());
            ++ticks;
        } else {
            // After three ticks the bar has crept 1, 2, 3, and the test asks to abort; the install
            // line never changes to completed.
            run.RequestAbort();
        }
    };
    // The abort question is answered Yes, so DoModal ends with kIdCancel after exactly two
    // messages: the move error, then the question.
    host_.AnswerMessage("Do you want to abort installation", ui::kIdYes);
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(bars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dialog.InstallText(), "Installing... Please wait...");
    const auto texts = host_.MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Error. Unable to process the downloaded file");
    EXPECT_EQ(texts[1], "Do you want to abort installation of the selected components?");
    EXPECT_EQ(host_.Messages()[1].title, "Confirmation");
    EXPECT_EQ(host_.Messages()[1].buttons, ui::Buttons::YesNo);
}

TEST_F(DownloadDialogTest, AbortQuestionAnsweredNoLetsTheDownloadGoOn) {
    // 300000 bytes with a 400 ms pause after 200000 keep the download running while the abort
    // question is open.
    server_.Route("/setup.exe",
                  {.body = std::string(300000, 'a'), .stallAfter = 200000, .stallMs = 400});
    auto record = Record(server_.Url("/setup.exe"));
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    bool asked = false;
    std::string statusBefore, statusAfter;
    host_.onIdle = [&](test::ModalRun& run) {
        // The abort is asked once, the first time any progress is shown, and the texts are sampled
        // around it.
        if (!asked && dialog.ProgressText().rfind("Downloaded", 0) == 0) {
            asked = true;
            statusBefore = dialog.StatusText() + "|" + dialog.ProgressText();
            run.RequestAbort();
            statusAfter = dialog.StatusText() + "|" + dialog.ProgressText();
        }
    };
    // Answering No must leave the texts untouched and let the transfer finish with kIdOk and the
    // full file.
    host_.AnswerMessage("Do you want to abort download", ui::kIdNo);
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_TRUE(asked);
    EXPECT_EQ(statusBefore, statusAfter);
    EXPECT_EQ(
        host_.MessageTexts(),
        std::vector<std::string>{"Do you want to abort download of the selected components?"});
    EXPECT_EQ(fs::file_size(Target("setup.exe")), 300000u);
}

TEST_F(DownloadDialogTest, AbortDuringAStalledDownloadStopsTheWorkerQuickly) {
    // A 20 s stall after 150000 bytes means only an abort can end the run quickly.
    server_.Route("/setup.exe",
                  {.body = std::string(400000, 'a'), .stallAfter = 150000, .stallMs = 20000});
    auto record = Record(server_.Url("/setup.exe"));
    Clock::time_point abortAt;
    {
        DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
        host_.onIdle = [&](test::ModalRun& run) {
            if (dialog.ProgressText().rfind("Downloaded", 0) == 0) {
                abortAt = Clock::now();
                run.RequestAbort();
            }
        };
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    }
    EXPECT_LT(Clock::now() - abortAt, std::chrono::seconds(1));
    // An aborted download keeps its partial temp file and never creates the target.
    EXPECT_TRUE(fs::exists(Target("setup.exetmp")));
    EXPECT_FALSE(fs::exists(Target("setup.exe")));
}

TEST_F(DownloadDialogTest, WorkerWaitingInAQueuedCallStopsQuicklyAfterTheAbort) {
    // As with a host whose worker calls wait for the UI thread: the worker
    // sends its next event after the dialog has closed and waits in it; the
    // dialog going away must not hold it for the whole grace.
    server_.Route("/setup.exe",
                  {.body = std::string(8 << 20, 'q'), .stallAfter = 4 << 20, .stallMs = 200});
    // Calls from the worker may stay queued past the end of the modal loop, as in the host
    // described above.
    host_.queueOutsideModal = true;
    auto record = Record(server_.Url("/setup.exe"));
    Clock::time_point closedAt;
    {
        DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
        host_.onEvent = [&](test::ModalRun& run) {
            if (dialog.ProgressText().rfind("Downloaded 0 KB", 0) == 0) {
                run.RequestAbort();  // while the server pauses
            }
        };
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
        // The download ends meanwhile; its event 102 waits for the UI thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        closedAt = Clock::now();
    }
    // Destroying the dialog must take under a second even with the worker blocked in that call.
    EXPECT_LT(Clock::now() - closedAt, std::chrono::seconds(1));
}

TEST_F(DownloadDialogTest, AbortWhileTheInstallerRunsLeavesTheInstallerRunning) {
    const std::string marker = machine_ / "long.txt";
    // The script's third argument keeps it running long enough that the abort lands while the
    // installer runs; marker exists once it has started.
    WriteRecordingScript(Target("setup.exe"), marker, 30);
    auto record = Record(server_.Url("/setup.exe"));
    Clock::time_point abortAt;
    {
        DDownloadAndInstallComponent dialog(host_, 1, 1, &record, false, false, true);
        host_.onIdle = [&](test::ModalRun& run) {
            if (fs::exists(marker)) {
                abortAt = Clock::now();
                run.RequestAbort();
            }
        };
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    }
    // The dialog may take up to 5 s to close after the abort while the installer process is left
    // alone.
    EXPECT_LT(Clock::now() - abortAt, std::chrono::seconds(5));
    const int pid = std::stoi(test::ReadFile(marker + ".pid"));
    // kill with signal 0 only checks the process exists; SIGKILL afterwards stops it so it does
    // not outlive the test.
    EXPECT_EQ(::kill(pid, 0), 0);  // the installer goes on
    ::kill(pid, SIGKILL);
}

TEST_F(DownloadDialogTest, ProgressIsPostedWithoutWaitingAndShownOnTheProgressTimer) {
    // 4 MB in 100 KB events: about 40 of them, and the worker never waits
    // for the dialog to show one; the dialog shows the latest on its timer.
    server_.Route("/setup.exe", {.body = std::string(4 << 20, 'p')});
    auto record = Record(server_.Url("/setup.exe"));
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    bool timerSet = false;
    host_.onEvent = [&](test::ModalRun& run) {
        // Checked on every delivered event: the progress timer must be armed at some point during
        // the download.
        timerSet = timerSet || run.IsTimerSet(DDownloadAndInstallComponent::kProgressTimerId);
    };
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_TRUE(timerSet);
    // At most events 100 and 102 are sent and waited for; 101 never is.
    EXPECT_LE(host_.InvokeCount(), 2);
    EXPECT_EQ(fs::file_size(Target("setup.exe")), 4u << 20);
}

TEST_F(DownloadDialogTest, WorkThatEndsWhileTheAbortQuestionIsOpenGivesItsOwnResult) {
    // The question opens at once; the work ends while it stands open (as
    // with a slow server and a user who takes their time), then the answer.
    test::TestRawServer notFound(
        test::RawScript{{{300, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}}});
    server_.Route("/setup.exe", {.body = std::string(300000, 's'), .stallMs = 300});
    const struct {
        const char* name;
        bool downloadOnly;
        bool fails;
        int answer;
        // Each case gives the mode, whether the download fails, the answer to the abort question
        // and the result DoModal must return.
        int result;
    } cases[] = {
        {"downloaded, Yes", true, false, ui::kIdYes, ui::kIdOk},
        {"downloaded, No", true, false, ui::kIdNo, ui::kIdOk},
        {"installed, Yes", false, false, ui::kIdYes, ui::kIdOk},
        {"failed, No", true, true, ui::kIdNo, ui::kIdCancel},
        {"failed, Yes", false, true, ui::kIdYes, ui::kIdCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the cached file makes each case download again.
        fs::remove(Target("setup.exe"));
        test::ScriptedHost host;
        auto record = Record(c.fails ? notFound.Url("/setup.exe") : server_.Url("/setup.exe"));
        DDownloadAndInstallComponent dialog(host, 1, 1, &record, c.downloadOnly, false, false);
        // The work counts as ended on a failure text, on install completion, or, in download-only
        // mode, on download completion.
        const auto workEnded = [&] {
            return dialog.StatusText().rfind("Download failed", 0) == 0 ||
                   dialog.InstallText() == "Installation completed" ||
                   (c.downloadOnly && dialog.StatusText() == "Download completed");
        };
        // endedWhileAsked starts true, so the check below fails if the hook never runs.
        bool asked = false, endedWhileAsked = true, workEndedWhileAsked = false;
        host.onEvent = [&](test::ModalRun& run) {
            if (!asked) {
                asked = true;
                // The abort is requested on the first delivered event, so the question opens while
                // the work is still going.
                run.RequestAbort();
            }
        };
        host.whileMessageOpen = [&](const std::string& text) {
            if (text.find("Do you want to abort") == std::string::npos) {
                return;
            }
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            // Pending calls are processed while the question stands open, letting the worker's
            // events reach the dialog; the 10 s deadline bounds a hang.
            while (!workEnded() && Clock::now() < deadline) {
                host.ProcessPendingCalls();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            workEndedWhileAsked = workEnded();
            // The dialog must not have ended on its own while the question was still open.
            endedWhileAsked = dialog.HasEnded();
        };
        host.AnswerMessage("Do you want to abort", c.answer);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(workEndedWhileAsked);
        EXPECT_FALSE(endedWhileAsked);  // the dialog waited for the answer
        // The target exists exactly when the download succeeded.
        EXPECT_EQ(fs::exists(Target("setup.exe")), !c.fails);
    }
}

TEST_F(DownloadDialogTest, DeleteDownloadedFiles) {
    auto record = Record("http://127.0.0.1:1/setup.exe");
    DDownloadAndInstallComponent dialog(host_, 1, 1, &record, true, false, true);
    // Returns true when there is nothing to delete.
    EXPECT_TRUE(dialog.DeleteDownloadedFiles());  // nothing there

    test::WriteFile(Target("setup.exetmp"), "partial");
    test::WriteFile(Target("setup.exe"), "whole");
    ::chmod(Target("setup.exe").c_str(), 0444);
    EXPECT_TRUE(dialog.DeleteDownloadedFiles());
    EXPECT_FALSE(fs::exists(Target("setup.exetmp")));
    EXPECT_FALSE(fs::exists(Target("setup.exe")));

    // A directory at the target path cannot be removed as a file, so the call reports false.
    fs::create_directories(Target("setup.exe") + "/inside");  // cannot be deleted as a file
    EXPECT_FALSE(dialog.DeleteDownloadedFiles());
}

}  // namespace
}  // namespace vx
