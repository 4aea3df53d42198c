#pragma once
// Bandwidth limit of the demo servers: a body is sent in small chunks, each
// no earlier than its share of the rate allows.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace vx::demo {

// "20M", "512K", "1000": bytes per second (K and M count 1024 and 1024^2);
// "0" means no limit. false for anything else.
bool ParseRate(const std::string& text, std::size_t* bytesPerSecond);

// The chunk size that keeps a paced body smooth: about 20 chunks a second.
std::size_t PacedChunkSize(std::size_t bytesPerSecond);

class Pacer {
  public:
    explicit Pacer(std::size_t bytesPerSecond) : rate_(bytesPerSecond) {}
    // Waits until the bytes before offset have had their time; the clock
    // starts with the first call.
    void WaitFor(std::size_t offset);

  private:
    std::size_t rate_;
    std::optional<std::chrono::steady_clock::time_point> start_;
};

}  // namespace vx::demo
