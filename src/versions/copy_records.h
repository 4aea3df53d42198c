#pragma once
// The records an installer copy chooses from: those of the readme,
// prerequisites, core components, modules, camera drivers, extensions,
// tutorials, utilities and resources pages, in that order.
#include <vector>

#include "components/component_record.h"
#include "components/page_records.h"

namespace vx {

std::vector<ComponentRecord> BuildCopyRecords(const RecordSource& source);

}  // namespace vx
