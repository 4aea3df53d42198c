/*
 * Provides the helpers the end-to-end tests share. DemoServer starts demo-server on ports chosen
 * by the server itself, reads the port numbers from a file the server writes, and stops it with
 * SIGTERM, falling back to SIGKILL. SetDemoWorldEnvironment points the product's environment at a
 * running DemoServer, and ClearDemoWorldEnvironment removes those settings again. RunCapturing
 * runs a program with its output redirected to a file. The zip and INI readers let the tests
 * inspect generated content.
 */
#include "demo_world.h"

#include <minizip/unzip.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vx::test {

namespace fs = std::filesystem;

// Port "0" lets demo-server pick free ports and write them to the ports file as "main=N" and
// "secondary=N" lines.
DemoServer::DemoServer(const std::string& root, const std::vector<std::string>& extraArgs)
    : log_(scratch_ / "requests.log") {
    const std::string ports = scratch_ / "ports";
    std::vector<std::string> args = {
        "--root", root,           "--main-port", "0",     "--secondary-port",
        "0",      "--ports-file", ports,         "--log", log_};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    process_ = platform::Process::Start(BinDir() + "/demo-server", args);
    if (!process_) {
        throw std::runtime_error("cannot start demo-server");
    }
    // Polls for up to 500 × 10 ms, which is five seconds.
    for (int i = 0; i < 500 && !fs::exists(ports); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(ports);
    std::string line;
    // Lines without '=' are skipped. Any key other than "main" is taken as the secondary port.
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const int port = std::stoi(line.substr(eq + 1));
        (line.substr(0, eq) == "main" ? mainPort_ : secondaryPort_) = port;
    }
    // A throwing constructor does not run the destructor, so the process is stopped here before
    // throwing.
    if (mainPort_ == 0 || secondaryPort_ == 0) {
        Stop();
        throw std::runtime_error("demo-server did not report its ports");
    }
}

DemoServer::~DemoServer() {
    Stop();
}

std::string DemoServer::mainUrl() const {
    return "http://127.0.0.1:" + std::to_string(mainPort_);
}

std::string DemoServer::secondaryUrl() const {
    return "http://127.0.0.1:" + std::to_string(secondaryPort_);
}

// Returns the exit code, or -1 once the process has already been stopped. This makes the
// destructor's call after an explicit Stop harmless.
int DemoServer::Stop() {
    if (!process_) {
        return -1;
    }
    kill(process_->Id(), SIGTERM);
    int code = -1;
    // Waits up to ten seconds for a clean exit, then kills the process and waits without a limit.
    if (!process_->Wait(10000, &code)) {
        kill(process_->Id(), SIGKILL);
        process_->Wait(-1, &code);
    }
    process_.reset();
    return code;
}

namespace {
// Every variable SetDemoWorldEnvironment may set but the proxy exceptions.
const char* const kDemoWorldVariables[] = {"VANTORIX_MACHINE_ROOT", "VANTORIX_MAIN_SERVER",
                                           "VANTORIX_SECONDARY_SERVER", "VANTORIX_SHELL_OPEN",
                                           "VXMACHINE"};
}  // namespace

void SetDemoWorldEnvironment(const std::string& machineRoot, const DemoServer& server,
                             const std::map<std::string, std::string>& extra) {
    setenv("VANTORIX_MACHINE_ROOT", machineRoot.c_str(), 1);
    setenv("VANTORIX_MAIN_SERVER", server.mainUrl().c_str(), 1);
    setenv("VANTORIX_SECONDARY_SERVER", server.secondaryUrl().c_str(), 1);
    // The extra variables are set after the server addresses, so they can override them.
    for (const auto& [name, value] : extra) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    // The servers are on loopback: never through a proxy from the environment.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
}

// Removes only the names in kDemoWorldVariables. The proxy exceptions, and any extra names outside
// that list, stay set.
void ClearDemoWorldEnvironment() {
    for (const char* name : kDemoWorldVariables) {
        unsetenv(name);
    }
}

int RunCapturing(const std::string& program, const std::vector<std::string>& args,
                 const std::string& outputFile) {
    // The shell only redirects; the program gets its arguments as an array.
    std::vector<std::string> shellArgs = {"-c", "out=\"$1\"; shift; exec \"$@\" >\"$out\" 2>&1",
                                          "run", outputFile, program};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    // Process::Start passes the arguments as they are (SpawnWait would join
    // and split them as a Windows command line).
    auto process = platform::Process::Start("/bin/sh", shellArgs);
    int code = -1;
    // Returns -1 when the shell cannot start or the wait fails. Otherwise it returns the program's
    // exit code.
    if (!process || !process->Wait(-1, &code)) {
        return -1;
    }
    return code;
}

namespace {

// Closes the archive when the handle leaves scope. Copying is deleted so the same handle is never
// closed twice.
struct UnzipHandle {
    explicit UnzipHandle(const std::string& path) : zip(unzOpen64(path.c_str())) {}
    ~UnzipHandle() {
        if (zip != nullptr) {
            unzClose(zip);
        }
    }
    UnzipHandle(const UnzipHandle&) = delete;
    UnzipHandle& operator=(const UnzipHandle&) = delete;
    unzFile zip;
};

// Names must fit in 1023 bytes. A failed query returns "".
std::string CurrentName(unzFile zip) {
    char name[1024];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return {};
    }
    return name;
}

}  // namespace

std::vector<std::string> ZipEntries(const std::string& archive) {
    std::vector<std::string> names;
    UnzipHandle h(archive);
    // An archive that cannot be opened gives the same empty list as an empty archive.
    if (h.zip == nullptr) {
        return names;
    }
    for (int rc = unzGoToFirstFile(h.zip); rc == UNZ_OK; rc = unzGoToNextFile(h.zip)) {
        names.push_back(CurrentName(h.zip));
    }
    return names;
}

bool ZipEntry(const std::string& archive, const std::string& name, std::string* content) {
    UnzipHandle h(archive);
    // The lookup is case-sensitive. The content is cleared only after the entry has opened.
    if (h.zip == nullptr || unzLocateFile(h.zip, name.c_str(), 1) != UNZ_OK ||
        unzOpenCurrentFile(h.zip) != UNZ_OK) {
        return false;
    }
    content->clear();
    char buffer[8192];
    int n = 0;
    while ((n = unzReadCurrentFile(h.zip, buffer, sizeof buffer)) > 0) {
        content->append(buffer, static_cast<std::size_t>(n));
    }
    unzCloseCurrentFile(h.zip);
    // The read loop ends on 0 at the end of the entry or on a negative error code, so only a clean
    // end returns true.
    return n == 0;
}

// Values are split at the first '=', so a value may itself contain '='. Key lines before the first
// section are ignored, a repeated key keeps its last value, and a repeated section name gives a
// separate entry.
std::vector<IniSection> ReadIni(const std::string& path) {
    std::vector<IniSection> sections;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
        } else if (const auto eq = line.find('='); eq != std::string::npos && !sections.empty()) {
            sections.back().values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return sections;
}

}  // namespace vx::test
