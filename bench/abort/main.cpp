// Abort latency: a server sends part of a body and stalls; the abort flag is
// set while the worker waits for more, and the time until the worker has
// ended is measured over a warm-up and 15 rounds. Prints the median and the
// maximum and, last, the ratio of the median to the 100 ms it must stay
// within.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../bench_timing.h"
#include "engine/download_worker.h"
#include "platform/http.h"
#include "support/http_server.h"
#include "support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 15;
constexpr double kLimitSeconds = 0.100;
constexpr std::size_t kBefore = 1 << 20;

}  // namespace

int main() {
    vx::platform::InitHttp();
    vx::test::TempDir dir;
    // Every connection gets the head and the first part of the body, then
    // silence until the server goes.
    vx::test::TestRawServer server(vx::test::RawScript{
        {{0, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(4 * kBefore) + "\r\n\r\n" +
                 std::string(kBefore, 's')}},
        true});
    const std::string target = dir / "stall.bin";

    std::vector<double> latencies;
    for (int round = 0; round <= kRounds; ++round) {
        fs::remove(target + "tmp");
        auto state = std::make_shared<vx::DownloadWorkerState>();
        state->record.m_strURL = server.Url("/stall.bin");
        state->targetFile = target;
        state->tempFile = target + "tmp";
        state->backupFile = target + "bk";
        state->downloadOnly = true;
        state->showMessages = false;
        std::atomic<long> kb{0};
        state->send = [](int, const char*) {};
        state->post = [&kb](int, const char* text) { kb = std::strtol(text, nullptr, 10); };
        std::thread worker([state] { vx::DownloadAndInstallThread(*state); });
        // Until the part before the stall has come, then a moment into it.
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (kb.load() < static_cast<long>(kBefore / 1024) - 100 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto start = Clock::now();
        state->abort = true;
        worker.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (kb.load() == 0) {
            std::fprintf(stderr, "the download never started\n");
            return 1;
        }
        if (round == 0) {
            continue;  // warm-up
        }
        latencies.push_back(seconds);
        std::printf("round %d: %.1f ms\n", round, seconds * 1000);
    }
    const double median = vx::bench::Median(latencies);
    std::printf("median %.1f ms, max %.1f ms (limit %.0f ms)\n", median * 1000,
                *std::max_element(latencies.begin(), latencies.end()) * 1000, kLimitSeconds * 1000);
    std::printf("ratio: %.2f\n", median / kLimitSeconds);
    return 0;
}
