#pragma once
// The version-management commands of vantorix-sysmgr: the upgrade check,
// the installer library and the installer copy, run as the welcome page
// runs them.
#include <string>
#include <vector>

#include "cli_host.h"
#include "commands.h"
#include "components/page_records.h"

namespace vx::sysmgr {

// The check as the wizard's thread runs it; the state, the latest version
// and the release notes (--json: {"state", "result", "latestVersionName",
// "latestVersionNumber"}). Exit 0 whether or not a newer one exists.
int RunUpgradeCheck(CliHost& host, const RecordSource& source, bool json);
// The check, then the new-version dialog's Download.
int RunUpgradeDownload(CliHost& host, const RecordSource& source);
// No arguments: tidies the library, then lists the entries in the combo
// box's order (--json: [{"entry", "current"}]); "switch ENTRY": switches.
int RunInstallers(CliHost& host, const RecordSource& source, const std::vector<std::string>& args,
                  bool json);
// The installer copy of the named components (or --all), with --tutorials
// and --help-files; 2 when nothing is named or a name is unknown.
int RunCopy(CliHost& host, const RecordSource& source, const std::vector<std::string>& args);
// The welcome page's "Delete Copy".
int RunDeleteCopy(CliHost& host, const RecordSource& source);

// Runs the line's command when it is one of the above; 2 otherwise or on
// wrong use.
int RunVersionCommand(CliHost& host, const RecordSource& source, const CommandLine& line);

}  // namespace vx::sysmgr
