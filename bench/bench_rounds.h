#pragma once
// Ours against a peer, robustly on a noisy machine: one warm-up round of
// each (not counted), then rounds in which the order of the two alternates,
// and the medians of each.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "bench_timing.h"

namespace vx::bench {

inline constexpr int kMinRounds = 7;

struct PairedTimes {
    std::vector<double> ours;
    std::vector<double> peer;
    double OursMedian() const { return Median(ours); }
    double PeerMedian() const { return Median(peer); }
    double Ratio() const { return OursMedian() / PeerMedian(); }
};

// Each function runs once and returns its wall time in seconds; it throws
// std::runtime_error when the run failed.
inline PairedTimes Alternate(int rounds, const std::function<double()>& ours,
                             const std::function<double()>& peer) {
    ours();
    peer();
    PairedTimes times;
    for (int round = 0; round < std::max(rounds, kMinRounds); ++round) {
        if (round % 2 == 0) {
            times.ours.push_back(ours());
            times.peer.push_back(peer());
        } else {
            times.peer.push_back(peer());
            times.ours.push_back(ours());
        }
        std::printf("round %d: ours %.3f s, peer %.3f s\n", round + 1, times.ours.back(),
                    times.peer.back());
        std::fflush(stdout);
    }
    return times;
}

}  // namespace vx::bench
