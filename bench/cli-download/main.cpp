// The whole command line, `vantorix-sysmgr download` of a 256 MB component
// from the demo server, against `curl -o` of the same URL: a warm-up round,
// then rounds that alternate which goes first; prints the medians and,
// last, the ratio of ours over curl's.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../bench_rounds.h"
#include "components/component_names.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
// 256 MiB, which is 268,435,456 bytes and a whole number of WriteBig's 1 MiB blocks, so the file
// written matches the size that both the cache check and curl's check expect.
constexpr std::size_t kSize = 256u << 20;
// Alternate runs at least kMinRounds counted rounds after its warm-up, so these 7 are the floor.
constexpr int kRounds = 7;
// Used twice: under root + "/main" for writing the file, and after the base URL for curl, so both
// tools fetch the same file.
constexpr const char* kServerPath = "/vantorix/files/OtherExtensions/";
constexpr const char* kFile = "Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe";

// Writes kSize bytes in 1 MiB blocks; parent folders are created first, or the stream would not
// open.
void WriteBig(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    // i advances 1 MiB per block, so 256 blocks are written.
    for (std::size_t i = 0; i < kSize; i += block.size()) {
        // Only one byte per 4096 is set in each block; the bytes between stay zero, since the
        // buffer starts zeroed and only those positions are rewritten.
        for (std::size_t j = 0; j < block.size(); j += 4096) {
            // The product of the offset and the constant is taken at size_t width, shifted right
            // by 13 and then cut to a char.
            block[j] = static_cast<char>((i + j) * 2654435761u >> 13);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

// The main port the demo server wrote into its ports file; 0 until then.
int MainPort(const std::string& portsFile) {
    // A missing or half-written file gives no line, so the caller keeps polling on 0.
    std::ifstream in(portsFile);
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test: "main=8080" yields stoi("8080") = 8080.
        if (line.rfind("main=", 0) == 0) {
            return std::stoi(line.substr(5));
        }
    }
    return 0;
}

// Standard output and error go to /dev/null while it lives, so that the
// programs started meanwhile leave the bench's output to its figures.
class QuietOutput {
  public:
    // The original descriptors are duplicated before the redirect so that the destructor can put
    // them back.
    QuietOutput() : out_(::dup(STDOUT_FILENO)), err_(::dup(STDERR_FILENO)) {
        // Flushed first, so text still buffered goes to the real output rather than to /dev/null.
        std::fflush(stdout);
        // O_CLOEXEC stays on this descriptor only; the copies made by dup2 do not carry it, so
        // started programs inherit /dev/null as descriptors 1 and 2.
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietOutput() {
        ::dup2(out_, STDOUT_FILENO);
        ::dup2(err_, STDERR_FILENO);
        ::close(out_);
        ::close(err_);
    }
    // A copy would restore and close the same saved descriptors twice.
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

  private:
    int out_;
    int err_;
};

}  // namespace

int main() {
    const std::string bin = vx::test::BinDir();
    vx::test::TempDir dir;
    const std::string root = dir / "repository";
    WriteBig(root + "/main" + kServerPath + kFile);
    fs::create_directories(root + "/secondary");
    const std::string portsFile = dir / "ports";
    auto server = vx::platform::Process::Start(
        bin + "/demo-server", {"--root", root, "--main-port", "0", "--secondary-port", "0",
                               "--ports-file", portsFile, "--log", "/dev/null"});
    int port = 0;
    // Polls every 10 ms, up to 500 times (about 5 s), and stops at once if the server never
    // started.
    for (int wait = 0; server != nullptr && port == 0 && wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port = MainPort(portsFile);
    }
    // Without a port nothing can be fetched; a started server is still stopped before leaving.
    if (port == 0) {
        std::fprintf(stderr, "the demo server did not start (%s/demo-server)\n", bin.c_str());
        if (server != nullptr) {
            ::kill(server->Id(), SIGTERM);
        }
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::string machine = dir / "machine";
    const std::string app = dir / "app";
    fs::create_directories(app);
    if (!vx::bench::RunTool(bin + "/vxmachine", {"init", machine})) {
        std::fprintf(stderr, "vxmachine init failed\n");
        return 1;
    }
    vx::platform::SetMachineRoot(machine);  // what started programs are given
    // setenv overwrites any existing value, and started programs inherit these; both servers point
    // to the one demo server.
    setenv("VANTORIX_MACHINE_ROOT", machine.c_str(), 1);
    setenv("VANTORIX_MAIN_SERVER", base.c_str(), 1);
    setenv("VANTORIX_SECONDARY_SERVER", base.c_str(), 1);

    // Removed before each round, so every run downloads the whole file anew.
    const std::string cache = app + "/_VantorixInstallData";
    const auto runOurs = [&] {
        fs::remove_all(cache);
        bool ok = false;
        const double seconds = vx::bench::Seconds([&] {
            // Lives only during the tool run, so Alternate's round lines after it reach the
            // terminal.
            QuietOutput quiet;
            ok = vx::bench::RunTool(bin + "/vantorix-sysmgr",
                                    {"--app-folder", app, "download", vx::names::kWatchdog});
        });
        bool found = false;
        // If the cache folder was never made, the iterator throws; main's catch turns that into
        // status 1.
        for (const auto& entry : fs::recursive_directory_iterator(cache)) {
            // Succeeds only if a file named kFile of exactly kSize bytes lies anywhere below the
            // cache.
            found = found || (entry.path().filename() == kFile && entry.file_size() == kSize);
        }
        if (!ok || !found) {
            throw std::runtime_error("vantorix-sysmgr download failed");
        }
        return seconds;
    };
    const std::string theirs = dir / "curl.bin";
    const std::string url = base + kServerPath + kFile;
    const auto runCurl = [&] { return vx::bench::TimeCurlDownload(url, theirs, kSize); };
    int status = 0;
    // A throw from either runner ends the rounds, but the server below is still stopped.
    try {
        const vx::bench::PairedTimes times = vx::bench::Alternate(kRounds, runOurs, runCurl);
        std::printf("median: vantorix-sysmgr download %.3f s, curl -o %.3f s\n", times.OursMedian(),
                    times.PeerMedian());
        std::printf("ratio: %.2f\n", times.Ratio());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    ::kill(server->Id(), SIGTERM);
    server->Wait(5000);
    return status;
}
