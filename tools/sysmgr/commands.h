#pragma once
// The commands of vantorix-sysmgr, each run through the install manager's
// operations and the pages' rules.
#include <string>
#include <vector>

#include "cli_host.h"
#include "components/page_records.h"

namespace vx::sysmgr {

struct CommandLine {
    std::string command;
    std::vector<std::string> arguments;  // names, or the Korvlib build
    bool json = false;
    bool freshOnly = false;
};

// text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// Exit status: 0 success, 1 the operation failed or was refused, 2 wrong use.
int RunStatus(const RecordSource& source, bool json);
int RunInstall(CliHost& host, const RecordSource& source, const std::vector<std::string>& names);
int RunUninstall(CliHost& host, const RecordSource& source, const std::vector<std::string>& names);
int RunRepair(CliHost& host, const RecordSource& source);
int RunDownload(CliHost& host, const RecordSource& source, const std::vector<std::string>& names);
int RunDeleteDownloads(CliHost& host, const RecordSource& source, bool freshOnly);
int RunKorvlib(CliHost& host, const RecordSource& source, const std::vector<std::string>& build);

}  // namespace vx::sysmgr
