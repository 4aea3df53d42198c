// demo-server: serves both trees on loopback, logs requests, and fails on demand.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>

#include "demo_world.h"

namespace vx::test {
namespace {

class DemoServerTest : public ::testing::Test {
  protected:
    // Each test gets a fresh tree: files under main/ and secondary/, plus outside.txt at the root,
    // which must never be served. big.bin (200000 bytes) is the file that the failure and rate
    // tests target.
    DemoServerTest() {
        WriteFile(root_ / "main/vantorix/files/python 26/python-2.6.6.msi", std::string(3000, 'p'));
        WriteFile(root_ / "main/vantorix/big.bin", std::string(200000, 'b'));
        WriteFile(root_ / "secondary/files/Python/Modules/x.zip", "secondary file");
        WriteFile(root_ / "outside.txt", "must not be served");
    }

    // A new client is used per request, with a 10-second read timeout. The Result is false when no
    // response arrived.
    httplib::Result Get(int port, const std::string& path) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        return client.Get(path.c_str());
    }

    // Sends a request to the control address /_demo/fail and returns its body, or "" when the
    // request failed.
    std::string Switch(int port, const std::string& query) {
        auto res = Get(port, "/_demo/fail?" + query);
        return res ? res->body : std::string();
    }

    TempDir root_;
};

TEST_F(DemoServerTest, ServesEachTreeOnItsPortAndLogsRequests) {
    DemoServer server(root_.path());
    // "%20" encodes the space in the path. The log below records the decoded path.
    auto a = Get(server.mainPort(), "/vantorix/files/python%2026/python-2.6.6.msi");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->body, std::string(3000, 'p'));
    EXPECT_EQ(a->get_header_value("Content-Length"), "3000");

    auto b = Get(server.secondaryPort(), "/files/Python/Modules/x.zip");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->status, 200);
    EXPECT_EQ(b->body, "secondary file");

    // Each server has only its own tree; nothing outside the root is reachable.
    for (const auto& [port, path] : std::vector<std::pair<int, std::string>>{
             {server.mainPort(), "/files/Python/Modules/x.zip"},
             {server.secondaryPort(), "/vantorix/big.bin"},
             {server.mainPort(), "/../outside.txt"},
             {server.mainPort(), "/%2e%2e/outside.txt"},
             {server.mainPort(), "/vantorix"}}) {
        auto res = Get(port, path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    // SIGTERM must lead to a zero exit code.
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = ReadFile(server.logFile());
    EXPECT_NE(log.find("[main] GET /vantorix/files/python 26/python-2.6.6.msi 200 3000 bytes"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[secondary] GET /files/Python/Modules/x.zip 200"), std::string::npos);
}

TEST_F(DemoServerTest, ControlAddressSwitchesFailures) {
    DemoServer server(root_.path());
    struct Case {
        std::string query;
        int expectedStatus;  // of the matching file; others stay 200
    };
    for (const Case& c : std::vector<Case>{
             {"mode=404&match=big", 404}, {"mode=500&match=big", 500}, {"mode=none", 200}}) {
        SCOPED_TRACE(c.query);
        // The switch is sent to the secondary port, but big.bin on the main port fails anyway, so
        // one process keeps a single failure state for both servers. "mode=none" resets it.
        EXPECT_NE(Switch(server.secondaryPort(), c.query).find("mode="), std::string::npos);
        auto hit = Get(server.mainPort(), "/vantorix/big.bin");
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->status, c.expectedStatus);
        auto other = Get(server.mainPort(), "/vantorix/files/python%2026/python-2.6.6.msi");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, 200);
    }
    // A failure limited to one server leaves the other alone.
    Switch(server.mainPort(), "mode=500&server=secondary");
    EXPECT_EQ(Get(server.secondaryPort(), "/files/Python/Modules/x.zip")->status, 500);
    EXPECT_EQ(Get(server.mainPort(), "/vantorix/big.bin")->status, 200);
    // Unknown modes are refused and change nothing.
    auto bad = Get(server.mainPort(), "/_demo/fail?mode=sometimes");
    ASSERT_TRUE(bad);
    // The rejected mode leaves the earlier "mode=500&server=secondary" in force, as the next line
    // checks.
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(Get(server.secondaryPort(), "/files/Python/Modules/x.zip")->status, 500);
}

TEST_F(DemoServerTest, CutBodyEndsEarlyAndSlowBodyTrickles) {
    // Cut mode is enabled from the command line, for files matching "big".
    DemoServer server(root_.path(),
                      {"--fail", "cut", "--fail-match", "big", "--slow-rate", "400000"});
    auto cut = Get(server.mainPort(), "/vantorix/big.bin");
    // The server promised 200000 bytes and closed after half: no complete response.
    EXPECT_FALSE(cut && cut->status == 200 && cut->body.size() == 200000);

    Switch(server.mainPort(), "mode=slow&match=big");
    const auto start = std::chrono::steady_clock::now();
    auto slow = Get(server.mainPort(), "/vantorix/big.bin");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->status, 200);
    EXPECT_EQ(slow->body.size(), 200000u);
    // 40000 bytes per 100 ms: at least four pauses.
    EXPECT_GE(elapsed, std::chrono::milliseconds(400));
    EXPECT_NE(ReadFile(server.logFile()).find("(simulated slow)"), std::string::npos);
}

TEST_F(DemoServerTest, RateLimitsEveryBodyAndRefusesABadRate) {
    // 400 KiB per second: the 200000 bytes of big.bin take about half a second.
    DemoServer server(root_.path(), {"--rate", "400K"});
    const auto start = std::chrono::steady_clock::now();
    auto res = Get(server.mainPort(), "/vantorix/big.bin");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, std::string(200000, 'b'));
    EXPECT_GE(elapsed, std::chrono::milliseconds(350));
    EXPECT_NE(ReadFile(server.logFile()).find("409600 bytes/s"), std::string::npos);

    // Each malformed rate, including an empty one, must end the server with exit code 2 and a
    // "--rate must be" message.
    for (const char* rate : {"fast", "12X", "-5", ""}) {
        SCOPED_TRACE(rate);
        const std::string out = root_ / "bad-rate.txt";
        EXPECT_EQ(
            RunCapturing(BinDir() + "/demo-server", {"--root", root_.path(), "--rate", rate}, out),
            2);
        EXPECT_NE(ReadFile(out).find("--rate must be"), std::string::npos) << ReadFile(out);
    }
}

}  // namespace
}  // namespace vx::test
