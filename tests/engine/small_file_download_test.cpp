/*
 * Tests DownloadSmallFile against a local test HTTP server, checking the number it returns for
 * each outcome and that the file exists only when it returns 1. A second download moves the
 * earlier copy to a "bk" file, and a failure after a success leaves only that backup. Each test
 * gets a fresh temporary folder, a server whose routes it sets up itself, and an abort flag that
 * another thread can set during a transfer. Two tests check the platform HTTP helpers on their
 * own, Content-Length reading and URL parsing.
 */
#include "engine/small_file_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/http_fetch.h"
#include "platform/http.h"
#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class SmallFileDownloadTest : public ::testing::Test {
  protected:
    // Always downloads to info.ini in the test folder. Without a host there is no way to ask for
    // credentials.
    int Download(const std::string& url, ui::Host* host = nullptr) {
        return DownloadSmallFile(dir_.path(), "info.ini", abort_, url, host);
    }
    std::string Target() const { return dir_ / "info.ini"; }

    test::TempDir dir_;
    test::TestHttpServer server_;
    // Atomic because an aborter thread sets it while the download reads it.
    std::atomic<bool> abort_{false};
};

// The table holds the expected result per route. A 307 gives the same -3008 as a 404, while 301,
// 302 and 303 give -3004. ftp and https both give -3002, an unparsable "::" gives -3001, and a
// body cut after 1000 bytes gives the same -3007 as a refused port 1.
TEST_F(SmallFileDownloadTest, ResultCodes) {
    server_.Route("/ok", {.body = "[Upgrade]"});
    server_.Route("/404", {.status = 404});
    server_.Route("/307", {.status = 307, .headers = {{"Location", "/ok"}}});
    for (int status : {301, 302, 303}) {
        server_.Route("/" + std::to_string(status),
                      {.status = status, .headers = {{"Location", "/ok"}}});
    }
    server_.Route("/cut", {.body = std::string(50000, 'c'), .cutAfter = 1000});
    server_.Route("/secure", {.body = "s", .basicAuth = std::make_pair("u", "p")});
    const struct {
        std::string url;
        int code;
    } cases[] = {
        {server_.Url("/ok"), 1},
        {server_.Url("/404"), -3008},
        {server_.Url("/307"), -3008},
        {server_.Url("/301"), -3004},
        {server_.Url("/302"), -3004},
        {server_.Url("/303"), -3004},
        {"ftp://127.0.0.1/info.ini", -3002},
        {"https://127.0.0.1/info.ini", -3002},
        {"::", -3001},
        {server_.Url("/cut"), -3007},
        {"http://127.0.0.1:1/info.ini", -3007},
        {server_.Url("/secure"), -3003},  // no host to ask for credentials
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Download(c.url), c.code);
        // The file must exist exactly when the result is 1. It is removed afterwards so the next
        // case starts without one.
        EXPECT_EQ(fs::exists(Target()), c.code == 1);
        fs::remove(Target());
    }
}

TEST_F(SmallFileDownloadTest, SchemeOtherThanHttpMakesNoConnection) {
    // The port is a live server, yet no request arrives: the scheme is rejected before any
    // connection.
    EXPECT_EQ(Download("ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/info.ini"), -3002);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(SmallFileDownloadTest, CredentialsRoundWithAHost) {
    server_.Route("/secure", {.body = "secret", .basicAuth = std::make_pair("u", "p")});
    test::ScriptedHost host;
    host.QueueCredentials(ui::Credentials{"u", "p"});
    // The queued credentials match the route's basic auth, so the retry succeeds. Queuing nullopt
    // then declines the prompt and gives -3003.
    EXPECT_EQ(Download(server_.Url("/secure"), &host), 1);
    EXPECT_EQ(test::ReadFile(Target()), "secret");
    host.QueueCredentials(std::nullopt);
    EXPECT_EQ(Download(server_.Url("/secure"), &host), -3003);
}

// The same route serves different bodies on two calls. The second call must fetch again instead of
// reusing the file, move "first" to the backup, and send no-cache headers with its user agent on
// both requests.
TEST_F(SmallFileDownloadTest, AlwaysBypassesCachesAndNeverReusesTheFile) {
    server_.Route("/ok", {.body = "first"});
    ASSERT_EQ(Download(server_.Url("/ok")), 1);
    server_.Route("/ok", {.body = "second"});
    ASSERT_EQ(Download(server_.Url("/ok")), 1);
    EXPECT_EQ(test::ReadFile(Target()), "second");
    EXPECT_EQ(test::ReadFile(Target() + "bk"), "first");
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        // The recorded header names are lower case, so lookups use the lower-case forms.
        EXPECT_EQ(r.headers.at("cache-control"), "no-cache");
        EXPECT_EQ(r.headers.at("pragma"), "no-cache");
        EXPECT_EQ(r.headers.at("user-agent"), "Internet Session");
    }
}

TEST_F(SmallFileDownloadTest, FailureAfterASuccessLeavesOnlyTheBackup) {
    server_.Route("/ok", {.body = "good"});
    ASSERT_EQ(Download(server_.Url("/ok")), 1);
    server_.Route("/ok", {.status = 404});
    EXPECT_EQ(Download(server_.Url("/ok")), -3008);
    // The 404 leaves no target, because the earlier file was already moved to the backup and
    // nothing replaced it.
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_EQ(test::ReadFile(Target() + "bk"), "good");
}

TEST_F(SmallFileDownloadTest, PathLimitAndAbort) {
    // The name is sized so that the folder length plus the name plus 4 makes 260. It is refused
    // with -2004, while one character fewer is accepted.
    const std::string longName(260 - dir_.path().size() - 4, 'n');
    EXPECT_EQ(DownloadSmallFile(dir_.path(), longName, abort_, server_.Url("/ok")), -2004);
    // No "/ok" route exists in this test, so the accepted name gets a 404.
    EXPECT_EQ(DownloadSmallFile(dir_.path(), longName.substr(1), abort_, server_.Url("/ok")),
              -3008);  // 259 characters: accepted, then 404

    // Sends 100000 bytes and then stalls for 20 s, long enough that only an abort can end the
    // download quickly.
    server_.Route("/stall",
                  {.body = std::string(200000, 's'), .stallAfter = 100000, .stallMs = 20000});
    test::WriteFile(Target(), "earlier");
    // With abort already set, the call returns -2005. The existing "earlier" file has still been
    // moved to the backup.
    abort_ = true;
    EXPECT_EQ(Download(server_.Url("/stall")), -2005);
    EXPECT_EQ(test::ReadFile(Target() + "bk"), "earlier");

    abort_ = false;
    // Sets abort 300 ms into the stalled transfer. The call must return within 1 s, well before
    // the 20 s stall ends.
    std::thread aborter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        abort_ = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Download(server_.Url("/stall")), -2005);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    aborter.join();
    EXPECT_TRUE(fs::exists(Target() + "tmp"));  // the partial file stays
    EXPECT_FALSE(fs::exists(Target()));
}

// No values gives Absent. Surrounding blanks are trimmed, and repeated or comma-listed values
// collapse when they are equal. Anything else is Malformed with 0: signs, hex, inner words or
// blanks, a trailing comma, differing values, or more than 9223372036854775807, which is the
// largest value accepted.
TEST(HttpPartsTest, ContentLengthValues) {
    using Kind = platform::ContentLength::Kind;
    const struct {
        std::vector<std::string_view> values;
        platform::ContentLength length;
    } cases[] = {
        {{}, {Kind::Absent, 0}},
        {{"1234"}, {Kind::Known, 1234}},
        {{" 42 "}, {Kind::Known, 42}},
        {{"0"}, {Kind::Known, 0}},
        {{"3000000000"}, {Kind::Known, 3000000000}},
        {{"9223372036854775807"}, {Kind::Known, 9223372036854775807}},
        {{"7", "7"}, {Kind::Known, 7}},
        {{"7, 7"}, {Kind::Known, 7}},
        {{""}, {Kind::Malformed, 0}},
        {{"abc"}, {Kind::Malformed, 0}},
        {{"12abc"}, {Kind::Malformed, 0}},
        {{"-5"}, {Kind::Malformed, 0}},
        {{"+5"}, {Kind::Malformed, 0}},
        {{"0x10"}, {Kind::Malformed, 0}},
        {{"1 2"}, {Kind::Malformed, 0}},
        {{"1 N"}, {Kind::Malformed, 0}},
        {{"9223372036854775808"}, {Kind::Malformed, 0}},
        {{"99999999999999999999999"}, {Kind::Malformed, 0}},
        {{"7", "8"}, {Kind::Malformed, 0}},
        {{"7,"}, {Kind::Malformed, 0}},
        {{"7, 8"}, {Kind::Malformed, 0}},
    };
    for (const auto& c : cases) {
        const platform::ContentLength got = platform::ReadContentLength(c.values);
        EXPECT_EQ(got, c.length) << testing::PrintToString(c.values);
    }
}

// The port defaults to 80 and the scheme is lower-cased. An empty path becomes "/", and the query
// stays in the path. Blanks in the path are sent as %20, and a URL with no host or no scheme is
// refused.
TEST(HttpPartsTest, UrlParts) {
    platform::HttpUrl url;
    ASSERT_TRUE(platform::ParseHttpUrl("http://127.0.0.1:8701/a/b.zip?x=1", &url));
    EXPECT_EQ(url.scheme, "http");
    EXPECT_EQ(url.host, "127.0.0.1");
    EXPECT_EQ(url.port, 8701);
    EXPECT_EQ(url.path, "/a/b.zip?x=1");
    for (const char* hostless : {"http://", "http:///x", "http://:80/x", "http://u@/x"}) {
        EXPECT_FALSE(platform::ParseHttpUrl(hostless, &url)) << hostless;
    }
    ASSERT_TRUE(platform::ParseHttpUrl("HTTP://example.invalid", &url));
    EXPECT_EQ(url.scheme, "http");
    EXPECT_EQ(url.port, 80);
    EXPECT_EQ(url.path, "/");
    EXPECT_FALSE(platform::ParseHttpUrl("no scheme here", &url));
    ASSERT_TRUE(platform::ParseHttpUrl("http://h/Pre Req/vc2005sp1 - redist_x86.exe", &url));
    EXPECT_EQ(url.path, "/Pre%20Req/vc2005sp1%20-%20redist_x86.exe");
}

TEST_F(SmallFileDownloadTest, FilesServedFromAFolder) {
    test::WriteFile(dir_ / "served/sub/a b.txt", "from the folder");
    server_.ServeFolder("/", dir_ / "served");
    EXPECT_EQ(Download(server_.Url("/sub/a b.txt")), 1);
    EXPECT_EQ(test::ReadFile(Target()), "from the folder");
    EXPECT_EQ(Download(server_.Url("/sub/missing.txt")), -3008);
    // A path that climbs with ".." is answered 404, so the served folder cannot be left through
    // the URL.
    EXPECT_EQ(Download(server_.Url("/../served/sub/a b.txt")), -3008);
}

TEST_F(SmallFileDownloadTest, FileNamesWithBlanksAreFetched) {
    server_.Route("/Pre Req/vc2005sp1 - redist_x86.exe", {.body = "blanks"});
    // The blanks must be encoded on the way out and decoded by the server, or the route would not
    // match.
    EXPECT_EQ(Download(server_.Url("/Pre Req/vc2005sp1 - redist_x86.exe")), 1);
    EXPECT_EQ(test::ReadFile(Target()), "blanks");
}

}  // namespace
}  // namespace vx
