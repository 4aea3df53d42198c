#pragma once
// Wall-clock timing and medians for the benchmarks, and running a peer tool.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace vx::bench {

inline double Seconds(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs a program with its arguments and waits; false when it fails.
inline bool RunTool(const std::string& program, const std::vector<std::string>& args) {
    auto process = platform::Process::Start(program, args);
    int exitCode = -1;
    return process != nullptr && process->Wait(-1, &exitCode) && exitCode == 0;
}

}  // namespace vx::bench
