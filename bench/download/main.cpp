// Fetches a 256 MB file from a loopback server through the download worker
// in download-only mode and with `curl -o`, alternating, and prints the
// ratio of the median wall times (ours over curl's).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../bench_timing.h"
#include "engine/download_worker.h"
#include "platform/http.h"
#include "support/http_server.h"
#include "support/temp_machine.h"

namespace {

constexpr std::size_t kSize = 256u << 20;
constexpr int kRounds = 5;

}  // namespace

int main() {
    namespace fs = std::filesystem;
    vx::platform::InitHttp();
    vx::test::TempDir dir;
    vx::test::TestHttpServer server;
    std::string body(kSize, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    server.Route("/big.bin", {.body = std::move(body)});
    const std::string url = server.Url("/big.bin");
    const std::string ours = dir / "ours.bin";
    const std::string theirs = dir / "curl.bin";

    std::vector<double> oursTimes, curlTimes;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove(ours);
        auto state = std::make_shared<vx::DownloadWorkerState>();
        state->record.m_strURL = url;
        state->targetFile = ours;
        state->tempFile = ours + "tmp";
        state->backupFile = ours + "bk";
        state->downloadOnly = true;
        state->showMessages = false;
        int events = 0;
        state->send = [&events](int, const char*) { ++events; };
        int result = 0;
        oursTimes.push_back(
            vx::bench::Seconds([&] { result = vx::DownloadAndInstallThread(*state); }));
        if (result != 102 || fs::file_size(ours) != kSize) {
            std::fprintf(stderr, "our download failed (result %d)\n", result);
            return 1;
        }

        fs::remove(theirs);
        bool ok = false;
        curlTimes.push_back(vx::bench::Seconds([&] {
            ok = vx::bench::RunTool("/usr/bin/curl", {"-s", "-o", theirs, url});
        }));
        if (!ok || fs::file_size(theirs) != kSize) {
            std::fprintf(stderr, "curl failed\n");
            return 1;
        }
        std::printf("round %d: ours %.3f s (%d events), curl %.3f s\n", round + 1, oursTimes.back(),
                    events, curlTimes.back());
    }
    const double ratio = vx::bench::Median(oursTimes) / vx::bench::Median(curlTimes);
    std::printf("median: ours %.3f s, curl %.3f s\n", vx::bench::Median(oursTimes),
                vx::bench::Median(curlTimes));
    std::printf("ratio: %.2f\n", ratio);
    return 0;
}
