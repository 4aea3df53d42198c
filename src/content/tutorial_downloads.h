#pragma once
// Every tutorial of the cached tutorials catalog as a download record, for
// the installer copy. The catalog itself is not downloaded here.
#include "components/component_record.h"
#include "components/page_records.h"

namespace vx {

class hvInstallManagerBase;

namespace content {

// Fills manager with one record per section of the catalog that
// catalogRecord names (its download folder and file name) whose "URL" has a
// "\" or "/": name = "Caption", file name = the text after the last
// separator, cache folder "_VantorixInstallData\Tutorials" of the manager's
// application folder, category "Tutorials", labels = the given strings.
// -1 without a manager or without the cached catalog (the manager is left
// as it was); else 1, the manager's records replaced (emptied when no
// section qualifies).
int ListTutorialDownloads(const ComponentRecord& catalogRecord, hvInstallManagerBase* manager,
                          const RowStrings& labels = {});

}  // namespace content
}  // namespace vx
