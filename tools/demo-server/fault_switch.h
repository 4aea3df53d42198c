#pragma once
// Which failure the demo server simulates, switched by flags or by its
// control address while it runs.
#include <mutex>
#include <string>

namespace vx::demo {

enum class FaultMode {
    kNone,         // serve normally
    kNotFound,     // 404
    kServerError,  // 500
    kSlow,         // the body trickles (slow-rate bytes per second)
    kCut,          // Content-Length promises the whole file, half of it is sent
};

bool ParseFaultMode(const std::string& text, FaultMode* mode);
std::string FaultModeName(FaultMode mode);

struct Fault {
    FaultMode mode = FaultMode::kNone;
    std::string match;   // only paths containing this text fail; empty: every file
    std::string server;  // "main", "secondary" or empty (both)
};

class FaultSwitch {
  public:
    void Set(const Fault& fault);
    Fault Get() const;
    // The fault that applies to a request of 'server' for 'path'.
    FaultMode For(const std::string& server, const std::string& path) const;

  private:
    mutable std::mutex mutex_;
    Fault fault_;
};

}  // namespace vx::demo
