#pragma once
// The online-content commands of vantorix-sysmgr: the readme notes, the
// tutorials and the resources, fetched and acted on as their pages do.
#include <string>
#include <vector>

#include "cli_host.h"
#include "components/page_records.h"

namespace vx::sysmgr {

// Prints the readme notes as plain text, one line per paragraph.
int RunReadme(CliHost& host, const RecordSource& source);
// No arguments: the tabs with their rows (--json: [{"tab", "rows": [{"caption",
// "status"}]}]); "install|remove|pdf|browse CAPTION": that row's action.
int RunTutorials(CliHost& host, const RecordSource& source, const std::vector<std::string>& args,
                 bool json);
// No arguments: the tabs with their two columns of links (--json: [{"tab",
// "left": [{"name", "url"}], "right": [...]}]); "open NAME": the link's click.
int RunResources(CliHost& host, const RecordSource& source, const std::vector<std::string>& args,
                 bool json);

}  // namespace vx::sysmgr
