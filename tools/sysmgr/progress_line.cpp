/*
 * Builds the one-line progress text for a transfer from the kilobytes done, the total and the
 * elapsed seconds. FormatTransfer adds a percentage when a total is known. Once enough time has
 * passed, it also adds a speed from Rate and a remaining time from TimeLeft.
 */
#include "progress_line.h"

#include <algorithm>
#include <cstdio>

namespace vx::sysmgr {

namespace {

// Below this many seconds the rate and time left are left out, so the first short interval cannot
// yield a huge rate.
constexpr double kMinSeconds = 0.05;

std::string Rate(double kbPerSecond) {
    char text[32];
    // For example, 2048 KB/s prints as 2.0 MB/s, while 900 KB/s prints as 900 KB/s.
    if (kbPerSecond >= 1024) {
        std::snprintf(text, sizeof text, "%.1f MB/s", kbPerSecond / 1024);
    } else {
        std::snprintf(text, sizeof text, "%.0f KB/s", kbPerSecond);
    }
    return text;
}

std::string TimeLeft(double seconds) {
    // Rounds to the nearest whole second: 59.6 becomes 60 and prints as 1:00 left, and 3725 prints
    // as 1:02:05 left.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[48];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld left", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld left", whole / 60, whole % 60);
    }
    return text;
}

}  // namespace

std::string FormatTransfer(long doneKB, long totalKB, double seconds) {
    // A negative count is shown as 0, which also keeps the rate and time left from going negative.
    doneKB = std::max(doneKB, 0L);
    std::string line = std::to_string(doneKB) + " KB";
    if (totalKB > 0) {
        // Capped at 100, so a done count past the total still shows 100%; 12345 of 40000 gives 30.
        const long percent = std::min(100L, static_cast<long>(doneKB * 100.0 / totalKB));
        line += " of " + std::to_string(totalKB) + " KB  " + std::to_string(percent) + "%";
    }
    if (seconds >= kMinSeconds) {
        const double rate = doneKB / seconds;
        line += "  " + Rate(rate);
        // Time left needs a positive rate to divide by, and is dropped once more than the total
        // has been done.
        if (totalKB > 0 && rate > 0 && doneKB <= totalKB) {
            line += "  " + TimeLeft((totalKB - doneKB) / rate);
        }
    }
    return line;
}

}  // namespace vx::sysmgr
