#pragma once
// Helpers of the demo-world tests: a generated repository, a running demo
// server, started programs, zip archives and INI files read back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/temp_machine.h"

namespace vx::test {

// demo-server on two free loopback ports, serving root; stopped (SIGTERM)
// and waited for when destroyed.
class DemoServer {
  public:
    explicit DemoServer(const std::string& root, const std::vector<std::string>& extraArgs = {});
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    int mainPort() const { return mainPort_; }
    int secondaryPort() const { return secondaryPort_; }
    std::string mainUrl() const;
    std::string secondaryUrl() const;
    const std::string& logFile() const { return log_; }
    // Stops the server; its exit code.
    int Stop();

  private:
    TempDir scratch_;
    std::string log_;
    std::unique_ptr<platform::Process> process_;
    int mainPort_ = 0;
    int secondaryPort_ = 0;
};

// Points the programs this process starts at the machine root and the
// server's two addresses (never through a proxy), with extra variables
// (name, value) beside them; ClearDemoWorldEnvironment removes them all.
void SetDemoWorldEnvironment(const std::string& machineRoot, const DemoServer& server,
                             const std::map<std::string, std::string>& extra = {});
void ClearDemoWorldEnvironment();

// Runs program with args, standard output and error into outputFile; the
// exit code (-1 when it cannot be started).
int RunCapturing(const std::string& program, const std::vector<std::string>& args,
                 const std::string& outputFile);

// Entry names of a zip archive, in archive order; empty when unreadable.
std::vector<std::string> ZipEntries(const std::string& archive);
// One entry's content; false when missing.
bool ZipEntry(const std::string& archive, const std::string& name, std::string* content);

// A plain INI reader for checking generated files: sections in file order,
// each with its keys (as written) and values.
struct IniSection {
    std::string name;
    std::map<std::string, std::string> values;
};
std::vector<IniSection> ReadIni(const std::string& path);

}  // namespace vx::test
