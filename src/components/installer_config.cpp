#include "components/installer_config.h"

#include <string>

#include "platform/known_folders.h"
#include "platform/machine.h"
#include "platform/profile.h"

namespace vx {

namespace {

constexpr std::uint32_t kValueChars = 1024;

void ReadIni(const std::string& path, const char* section, const char* key, std::string* value) {
    std::string text;
    platform::GetPrivateProfileString(section, key, "", &text, kValueChars, path);
    if (!text.empty()) {
        *value = text;
    }
}

void ReadEnv(const char* name, std::string* value) {
    std::string text;
    if (platform::GetEnvironmentVariable(name, &text) && !text.empty()) {
        *value = text;
    }
}

// A time-out in whole seconds (1 to a day) as milliseconds.
void ReadTimeout(const std::string& path, const char* key, unsigned* ms) {
    constexpr unsigned kMaxSeconds = 86400;
    std::string text;
    ReadIni(path, "Network", key, &text);
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return;
    }
    const unsigned seconds = static_cast<unsigned>(std::stoul(text));
    if (seconds >= 1 && seconds <= kMaxSeconds) {
        *ms = seconds * 1000;
    }
}

void DropTrailingSlash(std::string* server) {
    if (!server->empty() && server->back() == '/') {
        server->pop_back();
    }
}

std::string DefaultMachineRoot() {
    std::string home;
    // Built by appending: GCC 12 at -O2 warns (-Wrestrict) falsely on an
    // assignment of a literal here.
    if (!platform::GetEnvironmentVariable("HOME", &home) || home.empty()) {
        return "./.local/share/vantorix/machine";
    }
    home += "/.local/share/vantorix/machine";
    return home;
}

}  // namespace

InstallerConfig LoadInstallerConfig(const std::string& appFolder) {
    InstallerConfig config;
    config.machineRoot = DefaultMachineRoot();
    const std::string ini = appFolder + "/" + kConfigFileName;
    ReadIni(ini, "Servers", "Main", &config.mainServer);
    ReadIni(ini, "Servers", "Secondary", &config.secondaryServer);
    ReadIni(ini, "Products", "Runtime", &config.products.runtime);
    ReadIni(ini, "Products", "Sdk", &config.products.sdk);
    ReadIni(ini, "Products", "Watchdog", &config.products.watchdog);
    ReadIni(ini, "Machine", "Root", &config.machineRoot);
    ReadTimeout(ini, "ConnectTimeout", &config.network.connectMs);
    ReadTimeout(ini, "ReceiveTimeout", &config.network.receiveMs);

    ReadEnv("VANTORIX_MAIN_SERVER", &config.mainServer);
    ReadEnv("VANTORIX_SECONDARY_SERVER", &config.secondaryServer);
    ReadEnv("VANTORIX_PRODUCT_RUNTIME", &config.products.runtime);
    ReadEnv("VANTORIX_PRODUCT_SDK", &config.products.sdk);
    ReadEnv("VANTORIX_PRODUCT_WATCHDOG", &config.products.watchdog);
    ReadEnv("VANTORIX_MACHINE_ROOT", &config.machineRoot);

    DropTrailingSlash(&config.mainServer);
    DropTrailingSlash(&config.secondaryServer);
    return config;
}

void ApplyInstallerConfig(const InstallerConfig& config) {
    platform::SetMachineRoot(config.machineRoot);
    SetMakerCodes(config.products);
    platform::SetDefaultHttpTimeouts(config.network);
}

}  // namespace vx
