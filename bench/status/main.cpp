// `vantorix-sysmgr status --json` as a whole process on a fresh machine and
// on one with 10,000 installed products, against `vantorix-sysmgr --help`
// (the same program doing no work). A warm-up round, then rounds in which
// the three runs take turns at going first; medians.
#include <cstdio>
#include <string>
#include <vector>

#include "../bench_process.h"
#include "../bench_timing.h"
#include "platform/machine.h"
#include "platform/msi.h"
#include "support/temp_machine.h"

namespace {

constexpr int kRounds = 15;
constexpr int kProducts = 10000;

}  // namespace

int main() {
    const std::string sysmgr = vx::test::BinDir() + "/vantorix-sysmgr";
    vx::test::TempDir app;
    vx::test::TempMachine fresh;
    vx::test::TempMachine full;
    std::vector<vx::platform::MsiProduct> products;
    for (int i = 0; i < kProducts; ++i) {
        char code[64];
        std::snprintf(code, sizeof code, "{%08X-0000-4000-8000-%012d}", i, i);
        products.push_back({code, "Bench Product " + std::to_string(i), "1.0." + std::to_string(i),
                            vx::platform::MsiContext::Machine});
    }
    std::string error;
    if (!vx::platform::MsiAddProducts(products, &error)) {  // full is the machine in use
        std::fprintf(stderr, "cannot add the products: %s\n", error.c_str());
        return 1;
    }
    // The bench's own connection ends here: the machine is left as a
    // finished install leaves it (its write-ahead log folded in).
    vx::platform::SetMachineRoot("");
    vx::platform::CheckMachineStore(nullptr);

    struct Subject {
        const char* name;
        std::vector<std::string> argv;
        std::vector<std::string> env;
        std::vector<double> times;
    };
    const std::string noServer = "http://127.0.0.1:9";
    const auto status = [&](const std::string& root) {
        return std::vector<std::string>{"VANTORIX_MACHINE_ROOT=" + root,
                                        "VANTORIX_MAIN_SERVER=" + noServer,
                                        "VANTORIX_SECONDARY_SERVER=" + noServer};
    };
    std::vector<Subject> subjects = {
        {"--help", {sysmgr, "--help"}, {}, {}},
        {"status, fresh",
         {sysmgr, "--app-folder", app.path(), "status", "--json"},
         status(fresh.root()),
         {}},
        {"status, 10k products",
         {sysmgr, "--app-folder", app.path(), "status", "--json"},
         status(full.root()),
         {}},
    };
    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t turn = 0; turn < subjects.size(); ++turn) {
            Subject& subject = subjects[(turn + static_cast<std::size_t>(round)) % subjects.size()];
            const vx::bench::ProgramRun run = vx::bench::RunProgram(subject.argv, subject.env);
            if (!run.ok) {
                std::fprintf(stderr, "%s failed\n", subject.name);
                return 1;
            }
            if (round > 0) {  // round 0 warms the caches up
                subject.times.push_back(run.seconds);
            }
        }
    }
    for (const Subject& subject : subjects) {
        std::printf("%-22s median %.1f ms\n", subject.name,
                    vx::bench::Median(subject.times) * 1000);
    }
    const double help = vx::bench::Median(subjects[0].times);
    const double freshTime = vx::bench::Median(subjects[1].times);
    const double fullTime = vx::bench::Median(subjects[2].times);
    std::printf("ratio 10k/fresh: %.2f\n", fullTime / freshTime);
    std::printf("ratio: %.2f\n", freshTime / help);
    return 0;
}
