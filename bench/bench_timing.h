#pragma once
// Wall-clock timing and medians for the benchmarks, and running a peer tool.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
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

// The peer of the download benches: "curl -s -o target url", timed; throws
// unless target then holds size bytes.
inline double TimeCurlDownload(const std::string& url, const std::string& target,
                               std::uintmax_t size) {
    std::filesystem::remove(target);
    bool ok = false;
    const double seconds = Seconds([&] {
        ok = RunTool("/usr/bin/curl", {"-s", "-o", target, url});
    });
    if (!ok || std::filesystem::file_size(target) != size) {
        throw std::runtime_error("curl failed");
    }
    return seconds;
}

}  // namespace vx::bench
