// demo-repository: writes the server trees of the demo's two download
// servers (main and secondary) into a folder.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "repository.h"
#include "repository_cache.h"

namespace {

constexpr const char* kUsage =
    "usage: demo-repository --out FOLDER [options]\n"
    "Writes FOLDER/main and FOLDER/secondary: every file the wizard downloads.\n"
    "  --main URL            main download server (default http://127.0.0.1:8701)\n"
    "  --secondary URL       secondary download server (default http://127.0.0.1:8702)\n"
    "  --runtime-code GUID   product code of the runtime (default: VANTORIX_PRODUCT_RUNTIME,\n"
    "                        else the wizard's default)\n"
    "  --sdk-code GUID       product code of the SDK (VANTORIX_PRODUCT_SDK)\n"
    "  --watchdog-code GUID  product code of the watchdog (VANTORIX_PRODUCT_WATCHDOG)\n"
    "  --installer FILE      the built wizard; the newer installer is a copy of it\n"
    "  --small               no filler: installers and archives of a few KB (quick, for\n"
    "                        tests); by default they have realistic sizes (MB)\n"
    "  --force               write the tree even when the one there is up to date\n"
    "An existing tree written with the same options by the same program is kept.\n";

// Returns the variable's value when it is set and not empty, otherwise fallback, so an empty
// setting counts as unset.
std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string TrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace

int main(int argc, char** argv) {
    // Precedence is struct defaults, then environment variables, then command-line options, each
    // later step overwriting the earlier one.
    vx::demo::RepositoryOptions o;
    // The struct's own default scale is 0, so full-size filler is chosen here and only --small
    // turns it off.
    o.paddingScale = 1.0;
    bool force = false;
    o.runtimeCode = FromEnvironment("VANTORIX_PRODUCT_RUNTIME", o.runtimeCode.c_str());
    o.sdkCode = FromEnvironment("VANTORIX_PRODUCT_SDK", o.sdkCode.c_str());
    o.watchdogCode = FromEnvironment("VANTORIX_PRODUCT_WATCHDOG", o.watchdogCode.c_str());
    o.mainServer = TrimSlash(FromEnvironment("VANTORIX_MAIN_SERVER", o.mainServer.c_str()));
    o.secondaryServer =
        TrimSlash(FromEnvironment("VANTORIX_SECONDARY_SERVER", o.secondaryServer.c_str()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and advances i past it, so the loop does
        // not read it as an option; a missing value throws and ends in exit code 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return argv[++i];
        };
        try {
            if (arg == "--out") {
                o.outputFolder = value();
            } else if (arg == "--main") {
                o.mainServer = TrimSlash(value());
            } else if (arg == "--secondary") {
                o.secondaryServer = TrimSlash(value());
            } else if (arg == "--runtime-code") {
                o.runtimeCode = value();
            } else if (arg == "--sdk-code") {
                o.sdkCode = value();
            } else if (arg == "--watchdog-code") {
                o.watchdogCode = value();
            } else if (arg == "--installer") {
                o.installer = value();
            } else if (arg == "--small") {
                o.paddingScale = 0.0;
            } else if (arg == "--force") {
                force = true;
            } else if (arg == "--help" || arg == "-h") {
                // Help ends the run at once with success, ignoring any options that follow it.
                std::cout << kUsage;
                return 0;
            } else {
                throw std::invalid_argument("unknown option " + arg);
            }
        } catch (const std::exception& e) {
            std::cerr << "demo-repository: " << e.what() << "\n" << kUsage;
            return 2;
        }
    }
    // The folder is checked only after every option has been read, so --out may appear anywhere on
    // the command line.
    if (o.outputFolder.empty()) {
        std::cerr << "demo-repository: --out is required\n" << kUsage;
        return 2;
    }
    bool wrote = false;
    try {
        std::error_code ec;
        // The program's own file goes into the key, so a rebuilt program invalidates older trees;
        // when the link cannot be read, ec is set and self is empty, which the key records as "-".
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        std::string key = vx::demo::RepositoryKey(o, self);
        // Deleting the stamp makes WriteRepositoryIfChanged treat the tree as out of date; a
        // missing stamp is no error because ec absorbs it.
        if (force) {
            std::filesystem::remove(
                std::filesystem::path(o.outputFolder) / vx::demo::kRepositoryStamp, ec);
        }
        wrote = vx::demo::WriteRepositoryIfChanged(vx::demo::Repository(o), key);
    } catch (const std::exception& e) {
        // Failures while writing exit with 1, distinct from the usage errors' exit code 2.
        std::cerr << "demo-repository: " << e.what() << "\n";
        return 1;
    }
    std::cout << "demo-repository: " << (wrote ? "wrote " : "kept (up to date) ") << o.outputFolder
              << "/main (" << o.mainServer << ") and " << o.outputFolder << "/secondary ("
              << o.secondaryServer << ")\n";
    return 0;
}
