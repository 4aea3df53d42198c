#pragma once
// The configuration of the installer: "installer.ini" in the application
// folder, overridden by environment variables.
//
//   [Servers]  Main, Secondary        VANTORIX_MAIN_SERVER, VANTORIX_SECONDARY_SERVER
//   [Products] Runtime, Sdk, Watchdog VANTORIX_PRODUCT_RUNTIME, _SDK, _WATCHDOG
//   [Machine]  Root                   VANTORIX_MACHINE_ROOT
//   [Network]  ConnectTimeout, ReceiveTimeout   (seconds, 60 each by default)
//
// Server values are scheme and host ("http://127.0.0.1:8701"); a trailing
// slash is dropped because every server path begins with one.
#include <string>

#include "components/product_codes.h"
#include "platform/http.h"

namespace vx {

inline constexpr const char* kConfigFileName = "installer.ini";
inline constexpr const char* kDefaultMainServer = "http://127.0.0.1:8701";
inline constexpr const char* kDefaultSecondaryServer = "http://127.0.0.1:8702";

struct InstallerConfig {
    std::string mainServer = kDefaultMainServer;
    std::string secondaryServer = kDefaultSecondaryServer;
    MakerProductCodes products;
    std::string machineRoot;  // default: ~/.local/share/vantorix/machine
    // How long a download waits to connect, and for the server's next
    // bytes; a value that is not a whole number of seconds from 1 to 86400
    // keeps the default.
    platform::HttpTimeouts network;
};

// Reads appFolder/installer.ini (a missing file or key keeps the default),
// then the environment.
InstallerConfig LoadInstallerConfig(const std::string& appFolder);

// Makes the configuration the one in use: the machine root, the maker's
// product codes that detection uses, and the network time-outs.
void ApplyInstallerConfig(const InstallerConfig& config);

}  // namespace vx
