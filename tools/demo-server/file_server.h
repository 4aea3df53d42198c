#pragma once
// The request handlers of one demo download server: files below its root
// folder, the simulated failures, and the control addresses
// "/_demo/fail?mode=none|404|500|slow|cut[&match=TEXT][&server=main|secondary]"
// and "/_demo/status".
#include <httplib.h>

#include <cstddef>
#include <string>

#include "fault_switch.h"
#include "request_log.h"

namespace vx::demo {

struct ServerSettings {
    std::string name;  // "main" or "secondary"
    std::string root;  // folder served as "/"
    FaultSwitch* faults = nullptr;
    RequestLog* log = nullptr;
    std::size_t slowBytesPerSecond = 16 * 1024;
    std::size_t bytesPerSecond = 0;  // limit of every body; 0: full speed
};

void InstallHandlers(httplib::Server& server, const ServerSettings& settings);

}  // namespace vx::demo
