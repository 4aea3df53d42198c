/*
 * Parses --rate values, picks chunk sizes, and paces a body. The response provider calls
 * Pacer::WaitFor before each chunk, and WaitFor sleeps until offset divided by rate seconds after
 * its first call.
 */
#include "throttle.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace vx::demo {

bool ParseRate(const std::string& text, std::size_t* bytesPerSecond) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    // More than 12 digits is rejected, so std::stoull cannot overflow; "512K" has 3 digits and the
    // suffix "K".
    if (digits == 0 || digits > 12) {
        return false;
    }
    std::size_t unit = 1;
    const std::string suffix = text.substr(digits);
    if (suffix == "K" || suffix == "k") {
        unit = 1024;
    } else if (suffix == "M" || suffix == "m") {
        unit = 1024 * 1024;
    } else if (!suffix.empty()) {
        return false;
    }
    const std::size_t value = std::stoull(text.substr(0, digits));
    // The product is checked before it is formed, so value * unit never wraps.
    if (value > std::numeric_limits<std::size_t>::max() / unit) {
        return false;
    }
    *bytesPerSecond = value * unit;
    return true;
}

std::size_t PacedChunkSize(std::size_t bytesPerSecond) {
    // One twentieth of the rate, kept between 1 byte and 256 KiB. For example, 16384 gives 819, 10
    // gives 1, and 20 MiB gives 256 KiB.
    return std::clamp<std::size_t>(bytesPerSecond / 20, 1, 256 * 1024);
}

void Pacer::WaitFor(std::size_t offset) {
    const auto now = std::chrono::steady_clock::now();
    // The first call fixes the start time even when the rate is 0.
    if (!start_) {
        start_ = now;
    }
    if (rate_ == 0) {
        return;
    }
    // For example, at rate 16384 the chunk at offset 8190 is due about 0.5 s after the first call;
    // a chunk already late is sent at once.
    const auto due = *start_ + std::chrono::microseconds(static_cast<long long>(
                                   static_cast<double>(offset) * 1e6 / static_cast<double>(rate_)));
    if (due > now) {
        std::this_thread::sleep_until(due);
    }
}

}  // namespace vx::demo
