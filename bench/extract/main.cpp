// Extracts a 256 MB archive holding one compressible file, and one holding
// 20,000 files of 4 KB, with CUnzipper::ExtractArchive, `unzip -q` and
// `bsdtar -xf`, alternating; prints the ratio of our median wall time over
// the faster peer's, the worse of the two archives.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench_timing.h"
#include "engine/unzipper.h"
#include "support/temp_machine.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
// With three rounds, each median is simply the middle time.
constexpr int kRounds = 3;

// Builds exactly size bytes of words picked by a linear congruential step from seed; the last word
// may be cut short, so size 4096 gives 4096 bytes.
std::string Text(std::size_t size, unsigned seed) {
    static const char* kWords[] = {"vision ", "camera ",  "module ",  "driver ", "pixel ",
                                   "frame ",  "runtime ", "glimrox ", "\n",      "0123 "};
    std::string text;
    text.reserve(size + 16);
    // Mixing the seed makes neighbouring seeds, such as 2 and 3, start from distant states.
    unsigned state = seed * 2654435761u + 1;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        // Bits 16 and up of the state, taken modulo 10, choose one of the ten words.
        text += kWords[(state >> 16) % 10];
    }
    text.resize(size);
    return text;
}

// Median seconds of each tool on one archive.
struct Times {
    double ours, unzip, bsdtar;
};

// Each round runs the three tools in this fixed order on the same output folder, emptied before
// each run; any failure ends the whole process.
Times Measure(const std::string& archive, const std::string& work) {
    std::vector<double> ours, unzip, bsdtar;
    const std::string out = work + "/out";
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(out);
        bool ok = false;
        // The folder does not exist for our extraction, while the two peers get it created first.
        ours.push_back(
            vx::bench::Seconds([&] { ok = vx::CUnzipper::ExtractArchive(archive, out); }));
        if (!ok) {
            std::fprintf(stderr, "our extraction failed\n");
            std::exit(1);
        }
        fs::remove_all(out);
        fs::create_directories(out);
        unzip.push_back(vx::bench::Seconds([&] {
            // -o overwrites without asking, so unzip never waits for input.
            ok = vx::bench::RunTool("/usr/bin/unzip", {"-q", "-o", archive, "-d", out});
        }));
        if (!ok) {
            std::fprintf(stderr, "unzip failed\n");
            std::exit(1);
        }
        fs::remove_all(out);
        fs::create_directories(out);
        bsdtar.push_back(vx::bench::Seconds([&] {
            ok = vx::bench::RunTool("/usr/bin/bsdtar", {"-xf", archive, "-C", out});
        }));
        if (!ok) {
            std::fprintf(stderr, "bsdtar failed\n");
            std::exit(1);
        }
        std::printf("  round %d: ours %.3f s, unzip %.3f s, bsdtar %.3f s\n", round + 1,
                    ours.back(), unzip.back(), bsdtar.back());
    }
    fs::remove_all(out);
    return {vx::bench::Median(ours), vx::bench::Median(unzip), vx::bench::Median(bsdtar)};
}

}  // namespace

int main() {
    vx::test::TempDir dir;
    const std::string big = dir / "one-file.zip";
    const std::string many = dir / "many-files.zip";
    vx::test::WriteZip(big, {{"data/large.txt", Text(256u << 20, 1)}});
    std::vector<vx::test::ZipEntryData> entries;
    // The files spread over 100 folders: i = 250 becomes "files/50/f250.txt", with seed 252.
    for (unsigned i = 0; i < 20000; ++i) {
        entries.push_back({"files/" + std::to_string(i % 100) + "/f" + std::to_string(i) + ".txt",
                           Text(4096, i + 2)});
    }
    vx::test::WriteZip(many, entries);
    // Frees the entries' text before any timing starts.
    entries.clear();

    double worst = 0;
    for (const auto& [name, archive] :
         {std::pair{"one file of 256 MB", big}, std::pair{"20,000 files of 4 KB", many}}) {
        std::printf("%s:\n", name);
        const Times t = Measure(archive, dir.path());
        // Compared with the faster peer; worst keeps the higher ratio of the two archives.
        const double ratio = t.ours / std::min(t.unzip, t.bsdtar);
        std::printf("median: ours %.3f s, unzip %.3f s, bsdtar %.3f s, ratio %.2f\n", t.ours,
                    t.unzip, t.bsdtar, ratio);
        worst = std::max(worst, ratio);
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
