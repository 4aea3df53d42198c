#include "components/installer_config.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/files.h"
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

// Empty without a home folder: a machine is never looked for relative to
// the current folder.
std::string DefaultMachineRoot() {
    std::string home;
    // Built by appending: GCC 12 at -O2 warns (-Wrestrict) falsely on an
    // assignment of a literal here.
    if (!platform::GetEnvironmentVariable("HOME", &home) || home.empty() || home[0] != '/') {
        return std::string();
    }
    home += "/.local/share/vantorix/machine";
    return home;
}

// The configuration as the file gives it, parsed once per process and
// file: again only when the file's text has changed since (a time stamp
// of whole seconds cannot tell two quick edits apart).
InstallerConfig FileConfig(const std::string& ini) {
    struct Cached {
        bool exists = false;
        std::string text;
        InstallerConfig config;
    };
    static std::mutex mutex;
    static std::map<std::string, Cached> cache;

    Cached current;
    platform::FileStatus status;
    current.exists = platform::GetFileStatus(ini, &status) && !status.isDirectory;
    if (current.exists) {
        current.text = platform::ReadProfileText(ini);
    }
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = cache.find(ini);
    if (found != cache.end() && found->second.exists == current.exists &&
        found->second.text == current.text) {
        return found->second.config;
    }
    InstallerConfig& config = current.config;
    if (current.exists) {
        ReadIni(ini, "Servers", "Main", &config.mainServer);
        ReadIni(ini, "Servers", "Secondary", &config.secondaryServer);
        ReadIni(ini, "Products", "Runtime", &config.products.runtime);
        ReadIni(ini, "Products", "Sdk", &config.products.sdk);
        ReadIni(ini, "Products", "Watchdog", &config.products.watchdog);
        ReadIni(ini, "Machine", "Root", &config.machineRoot);
        ReadTimeout(ini, "ConnectTimeout", &config.network.connectMs);
        ReadTimeout(ini, "ReceiveTimeout", &config.network.receiveMs);
    }
    cache[ini] = current;
    return config;
}

}  // namespace

InstallerConfig LoadInstallerConfig(const std::string& appFolder) {
    InstallerConfig config = FileConfig(appFolder + "/" + kConfigFileName);
    if (config.machineRoot.empty()) {
        config.machineRoot = DefaultMachineRoot();
    } else if (config.machineRoot[0] != '/') {
        // A root the file names relatively lies beside the file.
        config.machineRoot = appFolder + "/" + config.machineRoot;
    }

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
