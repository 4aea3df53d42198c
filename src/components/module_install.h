#pragma once
// Installation of the archive modules: the downloaded zip archive is
// unpacked into the module's fixed folder, followed by the module's own
// steps ("Path" entry, version file, shortcuts).
#include "components/component_record.h"

namespace vx::ui {
class Host;
}

namespace vx {

// True when record names one of the six archive modules.
bool IsArchiveModule(const ComponentRecord& record);

// Unpacks an archive module and runs its follow-up steps; true at once for
// every other component. Failures show the module's message where it has
// one and give false.
bool InstallModuleFiles(ui::Host& host, const ComponentRecord& record);

}  // namespace vx
