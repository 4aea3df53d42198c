// Hostile and broken servers against the download worker: whatever they
// answer, the download fails with event 103 and a short text, nothing
// enters the cache, and nothing waits longer than its time-out.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/download_worker.h"
#include "engine/worker_status.h"
#include "engine_fixture.h"
#include "platform/http.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Events = std::vector<int>;

// Every failure text checked in this file is this prefix followed by a short description of the
// failure.
constexpr const char* kPrefix = "Error. Unable to download file - ";

// A loopback port where nothing listens.
int ClosedPort() {
    // Binding to port 0 lets the system pick a free loopback port; getsockname reads that port
    // back. The socket is then closed without listening, so a connection to the port is refused
    // unless something else takes it in the meantime.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // sin_port is in network byte order, so it is converted before being returned as a plain
    // number.
    return ntohs(address.sin_port);
}

// Each test runs with both default HTTP time-outs cut to kTimeoutMs, so a silent server costs well
// under a second. The destructor puts the saved defaults back so later tests see the original
// values.
class HttpFaultsTest : public ::testing::Test, protected test::EngineFixture {
  protected:
    // saved_ is initialised from the current defaults before the constructor body overwrites them.
    // Swapping the two steps would save the shortened values and restore those.
    HttpFaultsTest() : saved_(platform::DefaultHttpTimeouts()) {
        platform::SetDefaultHttpTimeouts({kTimeoutMs, kTimeoutMs});
    }
    ~HttpFaultsTest() override { platform::SetDefaultHttpTimeouts(saved_); }

    // Holds what a single call of Download observed.
    struct Outcome {
        int result = 0;
        Events events;
        std::string message;  // the last message box, empty when none
        Clock::duration took{};
    };

    // One download-only worker for url into the cache folder.
    Outcome Download(const std::string& url, const std::atomic<bool>* abortAfter = nullptr) {
        // The worker state is held by shared_ptr because the aborter thread captures it by value
        // and writes its abort flag while the worker is running.
        auto state = std::make_shared<DownloadWorkerState>();
        state->record = Record(url);
        state->targetFile = Target("setup.exe");
        // The temporary and backup names are the target name with "tmp" or "bk" appended. The
        // fs::exists checks below only look at the target itself.
        state->tempFile = state->targetFile + "tmp";
        state->backupFile = state->targetFile + "bk";
        state->downloadOnly = true;
        state->host = &host_;
        Outcome outcome;
        // Records every event number in the order the worker sends it and ignores the text.
        // Capturing outcome by reference is fine because the worker returns before Download does.
        state->send = [&outcome](int event, const char*) { outcome.events.push_back(event); };
        std::thread aborter;
        // A non-null abortAfter starts a thread that sets the worker's own abort flag 200 ms after
        // the download begins.
        if (abortAfter != nullptr) {
            aborter = std::thread([state] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                state->abort = true;
            });
        }
        // host_ lives for the whole test, so the message count is taken first. Only a message box
        // added by this run becomes outcome.message.
        const std::size_t before = host_.MessageTexts().size();
        const auto start = Clock::now();
        outcome.result = DownloadAndInstallThread(*state);
        outcome.took = Clock::now() - start;
        // Joined before returning so the thread never outlives the state or the test.
        if (aborter.joinable()) {
            aborter.join();
        }
        const auto texts = host_.MessageTexts();
        if (texts.size() > before) {
            outcome.message = texts.back();
        }
        return outcome;
    }

    // A 400 ms limit is used for both time-outs. It keeps the four silent cases below to about 1.6
    // s in total while leaving room to measure.
    static constexpr unsigned kTimeoutMs = 400;
    platform::HttpTimeouts saved_;
};

// A 10-byte body is sent under each header variant. Only the three variants that agree on 10
// complete, with events 100 then 102 and the file in place. Every other variant must end with
// result 103, only event 103, the invalid-response text and no cached file.
TEST_F(HttpFaultsTest, MalformedContentLengthFailsAndNothingIsCached) {
    // Each answer carries a body of 10 bytes; a length read loosely would
    // let it pass as complete.
    const struct {
        const char* name;
        std::string headers;
        bool completes;
    } cases[] = {
        {"plain", "Content-Length: 10\r\n", true},
        {"repeated, equal", "Content-Length: 10\r\nContent-Length: 10\r\n", true},
        {"list, equal", "Content-Length: 10, 10\r\n", true},
        {"hex", "Content-Length: 0x10\r\n", false},
        {"plus sign", "Content-Length: +10\r\n", false},
        {"minus sign", "Content-Length: -10\r\n", false},
        {"empty", "Content-Length: \r\n", false},
        {"trailing word", "Content-Length: 1 N\r\n", false},
        {"beyond 64 bits", "Content-Length: 99999999999999999999\r\n", false},
        {"two different", "Content-Length: 10\r\nContent-Length: 4\r\n", false},
        {"list, different", "Content-Length: 4, 10\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file from an earlier completing case is removed first. Otherwise the fs::exists
        // check of a failing case would find it.
        fs::remove(Target("setup.exe"));
        // "Connection: close" plus the headers of the case, then the body, so the server ends the
        // response by closing.
        test::TestRawServer server(test::RawScript::Answer(
            "HTTP/1.1 200 OK\r\nConnection: close\r\n" + c.headers, "0123456789"));
        const Outcome outcome = Download(server.Url("/setup.exe"));
        if (c.completes) {
            EXPECT_EQ(outcome.events, (Events{100, 102}));
            EXPECT_EQ(test::ReadFile(Target("setup.exe")), "0123456789");
            continue;
        }
        EXPECT_EQ(outcome.result, 103);
        EXPECT_EQ(outcome.events, Events{103});
        EXPECT_EQ(outcome.message,
                  std::string(kPrefix) + "The server returned an invalid or unrecognized response");
        EXPECT_FALSE(fs::exists(Target("setup.exe")));
    }
}

TEST_F(HttpFaultsTest, SilentServersEndWithATimeOut) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
    // Sends the head and 10 of the 100 bytes it promises, then stays silent, so the wait for the
    // rest of the body must time out.
    test::RawScript silentAfterHead{{{0, head + "0123456789"}}, true};
    // Sends the head a byte at a time with pauses, with holdOpen set, so the headers are still
    // incomplete when the time-out is reached.
    test::RawScript trickle = test::RawScript::Trickle(head, 60);
    trickle.holdOpen = true;
    test::UnansweredPort unanswered;
    test::TestRawServer neverAnswers(test::RawScript{{}, true});
    test::TestRawServer silent(silentAfterHead);
    test::TestRawServer trickling(trickle);
    const struct {
        const char* name;
        std::string url;
        Events events;
    } cases[] = {
        {"connection never accepted", unanswered.Url("/setup.exe"), {103}},
        {"no answer", neverAnswers.Url("/setup.exe"), {103}},
        {"silence after the headers", silent.Url("/setup.exe"), {100, 103}},
        {"headers a byte at a time", trickling.Url("/setup.exe"), {103}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Download(c.url);
        EXPECT_EQ(outcome.events, c.events);
        // All four ways of being silent must produce the same timed-out text.
        EXPECT_EQ(outcome.message, std::string(kPrefix) + "The operation timed out");
        // Not before the time-out (the transfer's own clock may fire a
        // fraction of a millisecond ahead of ours), and not much after it.
        EXPECT_GE(outcome.took, std::chrono::milliseconds(kTimeoutMs - 5));
        EXPECT_LT(outcome.took, std::chrono::milliseconds(kTimeoutMs * 4));
        EXPECT_FALSE(fs::exists(Target("setup.exe")));
    }
}

// The time-outs are raised to 20 s, so only the abort set after 200 ms can end the wait. An
// aborted download must return 0, send no event and show no message.
TEST_F(HttpFaultsTest, AbortEndsAWaitAtOnce) {
    platform::SetDefaultHttpTimeouts({20000, 20000});
    test::UnansweredPort unanswered;
    test::TestRawServer neverAnswers(test::RawScript{{}, true});
    const std::atomic<bool> abort{true};
    for (const std::string& url : {unanswered.Url("/a"), neverAnswers.Url("/a")}) {
        SCOPED_TRACE(url);
        const Outcome outcome = Download(url, &abort);  // aborted after 200 ms
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(outcome.events.empty());
        EXPECT_TRUE(outcome.message.empty());
        // 200 ms until the abort plus 300 ms of slack, far below the 20 s time-outs.
        EXPECT_LT(outcome.took, std::chrono::milliseconds(200 + 300));
    }
}

TEST_F(HttpFaultsTest, TransportFailuresGetShortTexts) {
    // Each server provokes a different transport failure. These are a status line that is not
    // HTTP, a connection closed before any byte, a 200 KB header line, and a body that closes
    // after 1649 of its 5000 promised bytes.
    test::TestRawServer garbage(test::RawScript::Answer("HELLO THERE\r\n", ""));
    test::TestRawServer closesAtOnce(test::RawScript{});
    test::TestRawServer hugeHeader(
        test::RawScript::Answer("HTTP/1.1 200 OK\r\nX-Filler: " + std::string(200 * 1024, 'h') +
                                    "\r\nContent-Length: 2\r\n",
                                "ok"));
    test::TestRawServer cut(test::RawScript::Answer("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n",
                                                    std::string(1649, 'c')));
    const struct {
        const char* name;
        std::string url;
        const char* text;
    } cases[] = {
        {"nothing listens", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/a",
         "A connection with the server could not be established"},
        {"not HTTP", garbage.Url("/a"), "The server returned an invalid or unrecognized response"},
        {"closed without a word", closesAtOnce.Url("/a"),
         "The server returned an invalid or unrecognized response"},
        {"200 KB header line", hugeHeader.Url("/a"),
         "The server returned an invalid or unrecognized response"},
        {"body cut short", cut.Url("/a"), "The connection with the server was reset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Download(c.url);
        EXPECT_EQ(outcome.result, 103);
        EXPECT_EQ(outcome.message, std::string(kPrefix) + c.text);
        EXPECT_FALSE(fs::exists(Target("setup.exe")));
    }
}

TEST_F(HttpFaultsTest, UrlsWithoutAHostAreInvalid) {
    test::TestRawServer server(test::RawScript::Answer("HTTP/1.1 200 OK\r\n", "x"));
    for (const char* url : {"http://", "http:///setup.exe", "http://:8080/setup.exe",
                            "http://user@/setup.exe", "http://?x=1"}) {
        SCOPED_TRACE(url);
        const Outcome outcome = Download(url);
        EXPECT_EQ(outcome.events, Events{103});
        EXPECT_EQ(outcome.message, std::string(kPrefix) + "Error - Invalid URL");
    }
    EXPECT_EQ(server.Connections(), 0);
}

}  // namespace
}  // namespace vx
