// Fetches a 256 MB file from a loopback server through the download worker
// in download-only mode and with `curl -o`: a warm-up round, then rounds
// that alternate which goes first; prints the medians and, last, the ratio
// of ours over curl's.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../bench_rounds.h"
#include "engine/download_worker.h"
#include "platform/http.h"
#include "support/http_server.h"
#include "support/temp_machine.h"

namespace {

constexpr std::size_t kSize = 256u << 20;
constexpr int kRounds = 7;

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

    const auto runOurs = [&] {
        fs::remove(ours);
        auto state = std::make_shared<vx::DownloadWorkerState>();
        state->record.m_strURL = url;
        state->targetFile = ours;
        state->tempFile = ours + "tmp";
        state->backupFile = ours + "bk";
        state->downloadOnly = true;
        state->showMessages = false;
        state->send = [](int, const char*) {};
        state->post = [](int, const char*) {};
        int result = 0;
        const double seconds =
            vx::bench::Seconds([&] { result = vx::DownloadAndInstallThread(*state); });
        if (result != 102 || fs::file_size(ours) != kSize) {
            throw std::runtime_error("our download failed");
        }
        return seconds;
    };
    const auto runCurl = [&] { return vx::bench::TimeCurlDownload(url, theirs, kSize); };
    try {
        const vx::bench::PairedTimes times = vx::bench::Alternate(kRounds, runOurs, runCurl);
        std::printf("median: ours %.3f s, curl %.3f s\n", times.OursMedian(), times.PeerMedian());
        std::printf("ratio: %.2f\n", times.Ratio());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
