// The figures of the command line's progress line.
#include "progress_line.h"

#include <gtest/gtest.h>

namespace vx::sysmgr {
namespace {

TEST(ProgressLineTest, FiguresForKnownAndUnknownTotals) {
    const struct {
        long done, total;
        double seconds;
        const char* line;
    } cases[] = {
        {0, 3072, 0.0, "0 KB of 3072 KB  0%"},
        {1024, 3072, 0.01, "1024 KB of 3072 KB  33%"},  // too early for a rate
        {1024, 3072, 2.0, "1024 KB of 3072 KB  33%  512 KB/s  0:04 left"},
        {20480, 40960, 2.0, "20480 KB of 40960 KB  50%  10.0 MB/s  0:02 left"},
        {3072, 3072, 1.0, "3072 KB of 3072 KB  100%  3.0 MB/s  0:00 left"},
        {100, 7200100, 1.0, "100 KB of 7200100 KB  0%  100 KB/s  20:00:00 left"},
        {5000, 0, 2.0, "5000 KB  2.4 MB/s"},            // no length: no percent, no time left
        {0, 3072, 5.0, "0 KB of 3072 KB  0%  0 KB/s"},  // nothing yet: no time left
        {4000, 3072, 1.0, "4000 KB of 3072 KB  100%  3.9 MB/s"},  // more than announced
        {-3, 10, 0.0, "0 KB of 10 KB  0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTransfer(c.done, c.total, c.seconds), c.line)
            << c.done << " " << c.total << " " << c.seconds;
    }
}

}  // namespace
}  // namespace vx::sysmgr
