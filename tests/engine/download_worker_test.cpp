/*
 * Tests DownloadAndInstallThread directly, without the dialog. Each test fills a fresh
 * DownloadWorkerState through Prepare, runs the worker on the test thread and checks the event
 * codes it sent, its return value, the files in the download folder, the requests the local server
 * saw and the messages raised on the host. In these tests 100 comes first when a transfer begins,
 * 101 carries progress in KB, 102 marks the downloaded file, 103 a failure and 104 a finished
 * install. The return value is 0 when the abort flag stopped the worker; otherwise it matches the
 * last event sent. onEvent runs inside each send while the worker waits, so tests can remove files
 * or set the abort flag at exact points.
 */
#include "engine/download_worker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/worker_status.h"
#include "engine_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<int>;

class DownloadWorkerTest : public ::testing::Test, protected test::EngineFixture {
  protected:
    // A worker for record; its events are recorded, and onEvent (when set)
    // runs inside each send, while the worker waits.
    DownloadWorkerState& Prepare(const ComponentRecord& record, bool downloadOnly,
                                 bool force = false, bool showMessages = true) {
        // Each call replaces the previous state, so a loop that reuses Prepare starts from clean
        // flags and an abort flag that is not set.
        state_ = std::make_shared<DownloadWorkerState>();
        state_->record = record;
        // Paths are built as the dialog builds them: a backslash join, then "tmp" and "bk"
        // appended to the target name.
        state_->targetFile = record.m_strDownloadFolder + "\\" + record.m_strFileName;
        state_->tempFile = state_->targetFile + "tmp";
        state_->backupFile = state_->targetFile + "bk";
        state_->downloadOnly = downloadOnly;
        state_->forceDownload = force;
        state_->showMessages = showMessages;
        // Defaults to the fixture host; tests that count messages per case set their own through
        // the returned reference.
        state_->host = &host_;
        // Every event is recorded; only progress events carry text, and that text is stored
        // separately.
        state_->send = [this](int event, const char* text) {
            events_.push_back(event);
            if (event == kEventProgress) {
                progressTexts_.push_back(text);
            }
            if (onEvent) {
                onEvent(event);
            }
        };
        return *state_;
    }
    // Runs the worker synchronously, so every event has been recorded by the time it returns.
    int Run() { return DownloadAndInstallThread(*state_); }

    std::shared_ptr<DownloadWorkerState> state_;
    Events events_;
    std::vector<std::string> progressTexts_;
    std::function<void(int)> onEvent;
};

TEST_F(DownloadWorkerTest, CachedFileIsReusedWithoutTheServer) {
    for (bool downloadOnly : {true, false}) {
        SCOPED_TRACE(downloadOnly);
        events_.clear();
        const std::string marker = machine_ / "ran.txt";
        fs::remove(marker);
        WriteRecordingScript(Target("setup.exe"), marker);
        Prepare(Record(server_.Url("/setup.exe")), downloadOnly);
        const int result = Run();
        // A cached file sends only 102, plus 104 once the installer has run in install mode; the
        // server is never contacted.
        EXPECT_EQ(events_, downloadOnly ? Events{102} : (Events{102, 104}));
        EXPECT_EQ(result, downloadOnly ? 102 : 104);
        EXPECT_EQ(fs::exists(marker), !downloadOnly);
        if (!downloadOnly) {
            EXPECT_EQ(test::ReadFile(marker), "/q:a\n");  // the argument text, split
        }
    }
    EXPECT_EQ(server_.Requests().size(), 0u);
}

TEST_F(DownloadWorkerTest, MsiPackageRunsThroughMsiexecOfTheSystemFolder) {
    const std::string marker = machine_ / "msi.txt";
    WriteRecordingScript(machine_ / "Windows/System32/msiexec.exe", marker);
    test::WriteFile(Target("python.msi"), "package");
    Prepare(Record(server_.Url("/python.msi"), "python.msi", "", true), false);
    EXPECT_EQ(Run(), 104);
    // An MSI record is run as msiexec with /i, the full target path and /passive, one argument per
    // line in the marker.
    EXPECT_EQ(test::ReadFile(marker), "/i\n" + Target("python.msi") + "\n/passive\n");
}

TEST_F(DownloadWorkerTest, DownloadOnlyFetchesIntoTheCacheWithProgress) {
    // A patterned body makes a byte-exact comparison of the cached file meaningful.
    std::string body(250000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 7);
    }
    server_.Route("/files/setup.exe", {.body = body});
    Prepare(Record(server_.Url("/files/setup.exe")), true);
    EXPECT_EQ(Run(), 102);
    ASSERT_GE(events_.size(), 3u);
    EXPECT_EQ(events_.front(), 100);
    EXPECT_EQ(events_.back(), 102);
    // 250000 bytes cross 102400 and 204800 but not 307200, so exactly two progress events come,
    // above 100 and above 200 KB.
    EXPECT_EQ(std::count(events_.begin(), events_.end(), 101), 2);
    ASSERT_EQ(progressTexts_.size(), 2u);
    EXPECT_GT(std::stol(progressTexts_[0]), 100);
    EXPECT_GT(std::stol(progressTexts_[1]), 200);
    // The total is whole KB rounded down: 250000 / 1024 = 244.1 gives 244.
    EXPECT_EQ(state_->totalKB.load(), 244);
    EXPECT_EQ(test::ReadFile(Target("setup.exe")), body);
    EXPECT_FALSE(fs::exists(Target("setup.exetmp")));
    EXPECT_TRUE(host_.Messages().empty());
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries the user agent "Internet Session".
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Internet Session");
}

TEST_F(DownloadWorkerTest, ProgressEventFollowsOnlyAfterMoreThan102400Bytes) {
    const struct {
        std::size_t size;
        std::vector<std::string> texts;
    } cases[] = {{102400, {}}, {102401, {"100"}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        events_.clear();
        progressTexts_.clear();
        fs::remove(Target("setup.exe"));
        server_.Route("/setup.exe", {.body = std::string(c.size, 'p')});
        Prepare(Record(server_.Url("/setup.exe")), true);
        EXPECT_EQ(Run(), 102);
        EXPECT_EQ(progressTexts_, c.texts);
        EXPECT_EQ(fs::file_size(Target("setup.exe")), c.size);
    }
}

TEST_F(DownloadWorkerTest, AnswerWithoutContentLengthHasATotalOfZero) {
    server_.Route("/setup.exe", {.body = std::string(5000, 'c'), .omitContentLength = true});
    Prepare(Record(server_.Url("/setup.exe")), true);
    EXPECT_EQ(Run(), 102);
    // Without a Content-Length the total stays 0; 5000 bytes are below the progress threshold, so
    // only 100 and 102 are sent.
    EXPECT_EQ(events_, (Events{100, 102}));
    EXPECT_EQ(state_->totalKB.load(), 0);
    EXPECT_EQ(test::ReadFile(Target("setup.exe")), std::string(5000, 'c'));
}

TEST_F(DownloadWorkerTest, FailuresGiveEvent103AndTheirText) {
    const std::string prefix = "Error. Unable to download file - ";
    server_.Route("/404", {.status = 404, .body = "missing"});
    // A 307 is reported as a plain HTTP error, unlike 301 to 303, which count as redirection
    // errors.
    server_.Route("/307", {.status = 307, .headers = {{"Location", "/elsewhere"}}});
    server_.Route("/500", {.status = 500, .body = "oops"});
    for (int status : {301, 302, 303}) {
        server_.Route("/" + std::to_string(status),
                      {.status = status, .headers = {{"Location", "/elsewhere"}}});
    }
    // The connection drops after 150000 bytes, past the first progress threshold, so 100 and 101
    // precede the failure.
    server_.Route("/cut", {.body = std::string(300000, 'x'), .cutAfter = 150000});
    const std::string closedPort = "http://127.0.0.1:1/setup.exe";
    const struct {
        std::string url;
        std::string text;
        // contacted tells whether the failure happens only after a request reached the server;
        // other schemes, a bad URL and a closed port never reach it.
        bool contacted;
    } cases[] = {
        {server_.Url("/404"), "Server responded with HTTP error - 404", true},
        {server_.Url("/307"), "Server responded with HTTP error - 307", true},
        {server_.Url("/500"), "Server responded with HTTP error - 500", true},
        {server_.Url("/301"), "Error - Server Redirection", true},
        {server_.Url("/302"), "Error - Server Redirection", true},
        {server_.Url("/303"), "Error - Server Redirection", true},
        {"ftp://127.0.0.1/setup.exe", "Error - Server does not provide HTTP service", false},
        {"https://127.0.0.1/setup.exe", "Error - Server does not provide HTTP service", false},
        {"not a url", "Error - Invalid URL", false},
        {server_.Url("/cut"), "The connection with the server was reset", true},
        {closedPort, "A connection with the server could not be established", false},
    };
    for (bool show : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.url + (show ? " shown" : " silent"));
            events_.clear();
            const std::size_t before = server_.Requests().size();
            const std::size_t messages = host_.Messages().size();
            Prepare(Record(c.url), true, false, show);
            // Every failure returns 103 and leaves no target file.
            EXPECT_EQ(Run(), 103);
            // A body cut short has begun: 100 and 101 came before.
            EXPECT_EQ(events_,
                      c.url == server_.Url("/cut") ? (Events{100, 101, 103}) : Events{103});
            EXPECT_FALSE(fs::exists(Target("setup.exe")));
            EXPECT_EQ(server_.Requests().size() > before, c.contacted);
            const auto texts = host_.MessageTexts();
            // With messages off, the host gets none and the count stays unchanged.
            if (!show) {
                EXPECT_EQ(texts.size(), messages);
                continue;
            }
            ASSERT_EQ(texts.size(), messages + 1);
            // Shown failures use the fixed prefix plus the case text, with the application title.
            EXPECT_EQ(texts.back(), prefix + c.text);
            EXPECT_EQ(host_.Messages().back().title, ui::kAppTitle);
        }
    }
}

TEST_F(DownloadWorkerTest, BodyCutShortNeverBecomesTheCacheEntry) {
    server_.Route("/setup.exe", {.body = std::string(300000, 'x'), .cutAfter = 150000});
    Prepare(Record(server_.Url("/setup.exe")), false);
    // In install mode a truncated body still sends one 102 before the final 103, but the partial
    // temp file is never moved into place.
    EXPECT_EQ(Run(), 103);
    EXPECT_EQ(events_.front(), 100);
    EXPECT_EQ(events_.back(), 103);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), 102), 1);
    EXPECT_FALSE(fs::exists(Target("setup.exe")));
    EXPECT_TRUE(fs::exists(Target("setup.exetmp")));
}

TEST_F(DownloadWorkerTest, InstallModeFailureSends102Then103) {
    server_.Route("/setup.exe", {.status = 404});
    Prepare(Record(server_.Url("/setup.exe")), false);
    EXPECT_EQ(Run(), 103);
    // An install-mode failure with no transfer sends 102 and then 103, with one message.
    EXPECT_EQ(events_, (Events{102, 103}));
    EXPECT_EQ(host_.MessageTexts(),
              std::vector<std::string>{
                  "Error. Unable to download file - Server responded with HTTP error - 404"});
}

TEST_F(DownloadWorkerTest, CredentialsRound) {
    const struct {
        const char* what;
        std::optional<ui::Credentials> answer;
        Events events;
        std::string message;
        // Each case gives the prompt answer, the events, the expected message and how many
        // requests reach the server.
        int requests;
    } cases[] = {
        {"retry with the right credentials",
         ui::Credentials{"vision", "s3cret"},
         {100, 102},
         "",
         2},
        {"no retry", std::nullopt, {103}, "Error - Login rejected by the server", 1},
        {"second 401",
         ui::Credentials{"vision", "wrong"},
         {103},
         "Server responded with HTTP error - 401",
         2},
    };
    server_.Route("/secure/setup.exe",
                  {.body = "protected", .basicAuth = std::make_pair("vision", "s3cret")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        test::ScriptedHost host;
        host.QueueCredentials(c.answer);
        // The second queued answer would only be used by a second prompt, which the prompt count
        // below rules out.
        host.QueueCredentials(ui::Credentials{"vision", "s3cret"});  // never asked for twice
        const std::size_t before = server_.Requests().size();
        // Prepare returns the state, so the host can be swapped before running.
        Prepare(Record(server_.Url("/secure/setup.exe")), true).host = &host;
        Run();
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(host.CredentialPrompts().size(), 1u);
        // A declined prompt stops after the first request; an answered one makes exactly one
        // retry.
        EXPECT_EQ(static_cast<int>(server_.Requests().size() - before), c.requests);
        if (c.message.empty()) {
            EXPECT_TRUE(host.Messages().empty());
            EXPECT_EQ(test::ReadFile(Target("setup.exe")), "protected");
            // The retry sends the entered user and password as Basic authorization.
            EXPECT_EQ(server_.Requests().back().headers.at("authorization"),
                      test::TestHttpServer::BasicAuthorization("vision", "s3cret"));
        } else {
            EXPECT_EQ(host.MessageTexts(),
                      std::vector<std::string>{"Error. Unable to download file - " + c.message});
        }
        if (!c.message.empty()) {
            // The 401's own body never reaches a file.
            EXPECT_FALSE(fs::exists(Target("setup.exetmp")));
        }
        fs::remove(Target("setup.exe"));
    }
}

TEST_F(DownloadWorkerTest, CachesAreBypassedWhenForcedOrAlwaysDownloaded) {
    server_.Route("/setup.exe", {.body = "fresh"});
    const struct {
        bool force, always, noCache;
    } cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << c.always);
        fs::remove(Target("setup.exe"));
        // The record's fifth argument marks the component as always downloaded; Prepare's third is
        // force.
        Prepare(Record(server_.Url("/setup.exe"), "setup.exe", "", false, c.always), true, c.force);
        EXPECT_EQ(Run(), 102);
        const auto headers = server_.Requests().back().headers;
        // No-cache headers go out when either force or always-download is set, and only then.
        EXPECT_EQ(headers.count("cache-control") && headers.at("cache-control") == "no-cache",
                  c.noCache);
        EXPECT_EQ(headers.count("pragma") && headers.at("pragma") == "no-cache", c.noCache);
    }
}

TEST_F(DownloadWorkerTest, ForcedRefreshSetsThePreviousFileAside) {
    test::WriteFile(Target("setup.exe"), "previous");
    server_.Route("/setup.exe", {.body = "new"});
    Prepare(Record(server_.Url("/setup.exe")), true, true);
    EXPECT_EQ(Run(), 102);
    EXPECT_EQ(test::ReadFile(Target("setup.exe")), "new");
    // A forced refresh moves the previous file to the backup name before downloading.
    EXPECT_EQ(test::ReadFile(Target("setup.exebk")), "previous");

    // The backup is removed so the second round's backup shows only the file the refresh set
    // aside.
    fs::remove(Target("setup.exebk"));
    server_.Route("/setup.exe", {.status = 500});
    events_.clear();
    Prepare(Record(server_.Url("/setup.exe")), true, true);
    EXPECT_EQ(Run(), 103);
    // On failure the worker leaves the target missing and the backup in place; restoring it is
    // left to the dialog.
    EXPECT_FALSE(fs::exists(Target("setup.exe")));
    EXPECT_EQ(test::ReadFile(Target("setup.exebk")), "new");
}

TEST_F(DownloadWorkerTest, AbortDuringAStalledTransferEndsQuicklyAndLeavesTheTemporaryFile) {
    server_.Route("/setup.exe",
                  {.body = std::string(1000000, 's'), .stallAfter = 300000, .stallMs = 20000});
    auto& state = Prepare(Record(server_.Url("/setup.exe")), false);
    std::chrono::steady_clock::time_point abortedAt;
    std::thread aborter;
    onEvent = [&](int event) {
        // The joinable check makes only the first progress event start the aborting thread, which
        // sets the flag 300 ms later.
        if (event == 101 && !aborter.joinable()) {
            aborter = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                abortedAt = std::chrono::steady_clock::now();
                state.abort = true;
            });
        }
    };
    // An aborted worker returns 0 within 500 ms of the flag, sends nothing more and shows no
    // message.
    EXPECT_EQ(Run(), 0);
    const auto stoppedAt = std::chrono::steady_clock::now();
    aborter.join();
    EXPECT_LT(stoppedAt - abortedAt, std::chrono::milliseconds(500));
    EXPECT_EQ(events_.front(), 100);
    EXPECT_EQ(events_.back(), 101);  // nothing after the abort
    // The partial temp file stays, and no target is created.
    EXPECT_GT(fs::file_size(Target("setup.exetmp")), 0u);
    EXPECT_FALSE(fs::exists(Target("setup.exe")));
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(DownloadWorkerTest, NextAttemptAfterAnAbortTruncatesTheTemporaryFile) {
    // A stale temp file larger than the new body must be truncated; otherwise its tail would
    // survive into the target.
    test::WriteFile(Target("setup.exetmp"), std::string(500000, 'o'));
    server_.Route("/setup.exe", {.body = "short"});
    Prepare(Record(server_.Url("/setup.exe")), true);
    EXPECT_EQ(Run(), 102);
    EXPECT_EQ(test::ReadFile(Target("setup.exe")), "short");
}

TEST_F(DownloadWorkerTest, FailedMoveSends102TwiceAndNo104) {
    server_.Route("/setup.exe", {.body = "installer"});
    Prepare(Record(server_.Url("/setup.exe")), false);
    // The finished temporary file disappears before it can be moved.
    onEvent = [&](int event) {
        if (event == 100) {
            fs::remove(Target("setup.exetmp"));
        }
    };
    EXPECT_EQ(Run(), 102);
    // The failed move sends 102 a second time, raises a message, skips installing and returns 102.
    EXPECT_EQ(events_, (Events{100, 102, 102}));
    EXPECT_EQ(host_.MessageTexts(),
              std::vector<std::string>{"Error. Unable to process the downloaded file"});
}

TEST_F(DownloadWorkerTest, TemporaryPathLimitIs259Characters) {
    for (std::size_t length : {259u, 260u}) {
        SCOPED_TRACE(length);
        events_.clear();
        test::ScriptedHost host;
        // folder + "\" + "f.bin" + "tmp" is length characters long.
        const std::string base = machine_ / "limit";
        // Folder length is base + 1 + (length - base - 10) = length - 9; adding the backslash,
        // "f.bin" and "tmp" gives exactly length characters.
        const std::string folder = base + "/" + std::string(length - base.size() - 10, 'd');
        ComponentRecord record("X", server_.Url("/f.bin"), "f.bin", "", folder, false, false,
                               nullptr, nullptr, nullptr, "c");
        fs::create_directories(folder);
        test::WriteFile(folder + "/f.bin", "cached");
        auto& state = Prepare(record, true);
        state.host = &host;
        ASSERT_EQ(state.tempFile.size(), length);
        onEvent = [&](int event) {
            if (event == 103) {
                // Setting the flag on 103 ends the run; the check below requires it to finish
                // within 2 s.
                state.abort = true;  // the dialog would end and stop the worker
            }
        };
        const auto start = std::chrono::steady_clock::now();
        const int result = Run();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        if (length == 259) {
            // At 259 characters the cached file is used as usual.
            EXPECT_EQ(result, 102);
            EXPECT_EQ(events_, Events{102});
            EXPECT_TRUE(host.Messages().empty());
        } else {
            // At 260 the worker reports the long path, leaves the cached file untouched and
            // returns 0 because of the abort.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(events_, Events{103});
            EXPECT_EQ(host.MessageTexts(),
                      std::vector<std::string>{"Error. Download path too long. Please copy the "
                                               "installer EXE to shorter path and try again."});
            EXPECT_EQ(test::ReadFile(folder + "/f.bin"), "cached");
        }
        // The hook captures loop-local state, so it is cleared before the next iteration.
        onEvent = nullptr;
    }
    // Neither length makes a request: one uses the cache and the other fails first.
    EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace vx
