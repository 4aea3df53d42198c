/*
 * Converts fault modes to and from the words used by the flags and the control address. It also
 * keeps the current fault behind a mutex, so handler threads of both servers can read it while the
 * control handler replaces it. For decides, per request, whether that fault applies.
 */
#include "fault_switch.h"

namespace vx::demo {

bool ParseFaultMode(const std::string& text, FaultMode* mode) {
    if (text == "none") {
        *mode = FaultMode::kNone;
    } else if (text == "404") {
        *mode = FaultMode::kNotFound;
    } else if (text == "500") {
        *mode = FaultMode::kServerError;
    } else if (text == "slow") {
        *mode = FaultMode::kSlow;
    } else if (text == "cut") {
        *mode = FaultMode::kCut;
    } else {
        // Unrecognised text leaves *mode as it was.
        return false;
    }
    return true;
}

std::string FaultModeName(FaultMode mode) {
    switch (mode) {
        case FaultMode::kNone:
            return "none";
        case FaultMode::kNotFound:
            return "404";
        case FaultMode::kServerError:
            return "500";
        case FaultMode::kSlow:
            return "slow";
        case FaultMode::kCut:
            return "cut";
    }
    // Reached only for a value outside the listed enumerators, such as one made by a cast.
    return "none";
}

void FaultSwitch::Set(const Fault& fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

Fault FaultSwitch::Get() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

FaultMode FaultSwitch::For(const std::string& server, const std::string& path) const {
    std::lock_guard lock(mutex_);
    // An empty server or match acts as a wildcard, and both filters must pass. For example, match
    // "zip" with server "main" fails "/a.zip" on the main server only.
    if (!fault_.server.empty() && fault_.server != server) {
        return FaultMode::kNone;
    }
    if (!fault_.match.empty() && path.find(fault_.match) == std::string::npos) {
        return FaultMode::kNone;
    }
    return fault_.mode;
}

}  // namespace vx::demo
