// The wizard from its start to its first painted page (it ends right after
// that paint, VANTORIX_EXIT_AFTER_PAINT_MS=0), and its peak resident memory
// when it ends 3 s after that paint, against a minimal Qt dialog doing the
// same (bench_startup_peer). Both offscreen, on a fresh machine. A warm-up
// round, then rounds in which ours and the peer take turns at going first;
// medians.
#include <cstdio>
#include <string>
#include <vector>

#include "../bench_process.h"
#include "../bench_timing.h"
#include "platform/machine.h"
#include "support/temp_machine.h"

namespace {

constexpr int kRounds = 9;
constexpr int kMemoryRounds = 3;

// One run; a failed one is tried again once (another wizard started on this
// machine at the same moment makes ours stop as a second instance).
vx::bench::ProgramRun Run(const std::string& program, const std::vector<std::string>& env) {
    vx::bench::ProgramRun run = vx::bench::RunProgram({program}, env);
    if (!run.ok) {
        std::fprintf(stderr, "%s ended with wait status %d; once more\n", program.c_str(),
                     run.status);
        run = vx::bench::RunProgram({program}, env);
    }
    return run;
}

}  // namespace

int main() {
    const std::string bin = vx::test::BinDir();
    const std::string wizard = bin + "/VantorixGlimroxSDK_9_3_0_526_Installer_120825.exe";
    const std::string peer = bin + "/bench_startup_peer";
    vx::test::TempMachine machine;
    const std::string root = machine.root();
    // The bench's own connection ends here: the machine is left as a
    // finished install leaves it (its write-ahead log folded in).
    vx::platform::SetMachineRoot("");
    vx::platform::CheckMachineStore(nullptr);
    const std::string noServer = "http://127.0.0.1:9";
    const std::vector<std::string> common = {
        "QT_QPA_PLATFORM=offscreen", "VANTORIX_MACHINE_ROOT=" + root,
        "VANTORIX_MAIN_SERVER=" + noServer, "VANTORIX_SECONDARY_SERVER=" + noServer};
    const auto env = [&](const char* delay) {
        std::vector<std::string> all = common;
        all.push_back(std::string("VANTORIX_EXIT_AFTER_PAINT_MS=") + delay);
        return all;
    };

    std::vector<double> oursTimes, peerTimes;
    for (int round = 0; round <= kRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (turn + round) % 2 == 0;
            const auto run = Run(oursNow ? wizard : peer, env("0"));
            if (!run.ok) {
                std::fprintf(stderr, "%s failed\n", oursNow ? "the wizard" : "the peer");
                return 1;
            }
            if (round > 0) {  // round 0 warms the caches up
                (oursNow ? oursTimes : peerTimes).push_back(run.seconds);
            }
        }
    }
    std::vector<double> oursPeak, peerPeak;
    for (int round = 0; round < kMemoryRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (turn + round) % 2 == 0;
            const auto run = Run(oursNow ? wizard : peer, env("3000"));
            if (!run.ok) {
                std::fprintf(stderr, "%s failed\n", oursNow ? "the wizard" : "the peer");
                return 1;
            }
            (oursNow ? oursPeak : peerPeak).push_back(static_cast<double>(run.peakKiB));
        }
    }
    const double ours = vx::bench::Median(oursTimes);
    const double theirs = vx::bench::Median(peerTimes);
    std::printf("first paint: wizard %.1f ms, minimal dialog %.1f ms\n", ours * 1000,
                theirs * 1000);
    std::printf("peak memory after 3 s: wizard %.1f MiB, minimal dialog %.1f MiB\n",
                vx::bench::Median(oursPeak) / 1024, vx::bench::Median(peerPeak) / 1024);
    std::printf("ratio memory: %.2f\n", vx::bench::Median(oursPeak) / vx::bench::Median(peerPeak));
    std::printf("ratio: %.2f\n", ours / theirs);
    return 0;
}
